/*
 * Opens a path and keeps it only when it is a regular file, then reads it in a loop that carries
 * on through interrupted and short reads; the record's destructor closes whatever was kept.
 */
#include "common/regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::~RegularFile() {
  if (descriptor >= 0) ::close(descriptor);
}

OpenResult openRegularFile(const std::string& path, RegularFile& file, int& error) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    error = errno;
    return OpenResult::Failed;
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    error = errno;
    ::close(descriptor);
    return OpenResult::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return OpenResult::NotRegular;
  }
  // The record's earlier descriptor is closed and replaced only after every check has passed, so
  // Failed and NotRegular leave the record as it was.
  if (file.descriptor >= 0) ::close(file.descriptor);
  file.descriptor = descriptor;
  file.size = static_cast<std::uint64_t>(info.st_size);
  return OpenResult::Opened;
}

ReadCount readUpTo(const RegularFile& file, void* buffer, std::size_t count) {
  ReadCount read;
  while (read.bytes < count) {
    const ssize_t got =
        ::read(file.descriptor, static_cast<char*>(buffer) + read.bytes, count - read.bytes);
    // A signal that interrupts the read is not an error; the same read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      read.error = errno;
      break;
    }
    if (got == 0) break;
    read.bytes += static_cast<std::size_t>(got);
  }
  return read;
}
