// Opening a file to read it whole, without ever waiting on something that is not a file.
//
// open() of a FIFO waits for a writer, and of a device may wait or act, so the file is opened
// without blocking and kept only when fstat says it is a regular file; its size is then known
// before the caller allocates anything for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class OpenResult { Opened, Failed, NotRegular };

// An open regular file; the descriptor closes with the record.
struct RegularFile {
  int descriptor = -1;
  std::uint64_t size = 0;

  RegularFile() = default;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();
};

// Opens `path` for reading. Failed leaves the errno in `error`; a folder, FIFO, device or socket
// is NotRegular and is not kept open.
OpenResult openRegularFile(const std::string& path, RegularFile& file, int& error);

struct ReadCount {
  std::size_t bytes = 0;
  int error = 0;  // errno of a failed read; 0 when the read reached `count` or the end
};

// Reads from the file's position until `count` bytes or the end of the file (a file that shrank
// since it was opened gives fewer).
ReadCount readUpTo(const RegularFile& file, void* buffer, std::size_t count);
