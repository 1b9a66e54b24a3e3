#include "app/replace_file.h"

#include "widgets/program_files.h"

namespace qvdict::app {

using namespace widgets;

namespace {

constexpr int kTemporaryNameTries = 100;

// A new file in `folder` for one write (CREATE_NEW: no file or link of that name is ever opened).
HANDLE createTemporaryFile(const std::u16string& folder, const char16_t* name,
                           WCHAR (&path)[kPathSize]) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    WCHAR temporary[kPathSize];
    wsprintfW(temporary, u"%s.%u-%d.tmp", name, GetCurrentProcessId(), attempt);
    folderFilePath(folder, temporary, path);
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool replaceFile(const std::u16string& folder, const char16_t* name, const void* bytes,
                 DWORD size) {
  WCHAR path[kPathSize];
  WCHAR temporary[kPathSize];
  folderFilePath(folder, name, path);
  HANDLE file = createTemporaryFile(folder, name, temporary);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool complete =
      WriteFile(file, bytes, size, &written, nullptr) && written == size && FlushFileBuffers(file);
  CloseHandle(file);
  if (!complete ||
      !MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary);
    return false;
  }
  return true;
}

std::string describeError(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED: return "permission denied";
    case ERROR_FILE_NOT_FOUND: return "no such file";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    case ERROR_DISK_FULL: return "disk full";
    case ERROR_FILENAME_EXCED_RANGE: return "name too long";
    default: return "error " + std::to_string(error);
  }
}

}  // namespace qvdict::app
