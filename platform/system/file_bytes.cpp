// Whole-file reads for module and image loading.
#include "platform/system/file_bytes.h"

#include <cerrno>

#include "common/regular_file.h"

ReadResult readWholeFile(const std::string& path, std::size_t limit,
                         std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  RegularFile file;
  int error = 0;
  switch (openRegularFile(path, file, error)) {
    case OpenResult::Opened: break;
    case OpenResult::Failed:
      // Only a permission error is Unreadable; any other open failure, a missing file included,
      // reads as Missing.
      return error == EACCES || error == EPERM ? ReadResult::Unreadable : ReadResult::Missing;
    case OpenResult::NotRegular: return ReadResult::Missing;
  }
  // The limit is checked before the buffer is sized, so an oversized file never gets memory; a
  // file of exactly `limit` bytes is read.
  if (file.size > limit) return ReadResult::TooLarge;
  bytes.resize(static_cast<std::size_t>(file.size));
  const ReadCount read = readUpTo(file, bytes.data(), bytes.size());
  if (read.error != 0) {
    // Emptied so a caller never sees part of a file.
    bytes.clear();
    return ReadResult::Unreadable;
  }
  bytes.resize(read.bytes);  // the file may have shrunk since its size was taken
  return ReadResult::Read;
}
