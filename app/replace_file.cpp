/*
 * Writes a small file by way of a temporary file in the same folder: createTemporaryFile finds a
 * free name, and replaceFile writes and flushes it, then renames it over the target. failureCode
 * and reasonOf turn a failure into a non-zero code and into words for standard error, and
 * unreadableFileExists tells a missing file from one that is there but cannot be opened.
 */
#include "app/replace_file.h"

#include <filesystem>
#include <system_error>

#include "widgets/program_files.h"

namespace qvdict::app {

using namespace widgets;

namespace {

// Attempts run 0 to 99, so the attempt number has at most two digits.
constexpr int kTemporaryNameTries = 100;

}  // namespace

HANDLE createTemporaryFile(const std::u16string& folder, const char16_t* name,
                           WCHAR (&path)[kPathSize]) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    WCHAR temporary[kPathSize];
    // For the name "qvdict.opt", process 4242 and attempt 0 this makes "qvdict.opt.4242-0.tmp".
    wsprintfW(temporary, u"%s.%u-%d.tmp", name, GetCurrentProcessId(), attempt);
    folderFilePath(folder, temporary, path);
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a name already taken moves on to the next attempt; any other failure returns the
    // invalid handle at once, its error left for failureCode.
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  // After 100 taken names the last error is still ERROR_FILE_EXISTS, which reasonOf words as no
  // free temporary name.
  return INVALID_HANDLE_VALUE;
}

DWORD replaceFile(const std::u16string& folder, const char16_t* name, const void* bytes,
                  DWORD size) {
  WCHAR path[kPathSize];
  WCHAR temporary[kPathSize];
  folderFilePath(folder, name, path);
  HANDLE file = createTemporaryFile(folder, name, temporary);
  if (file == INVALID_HANDLE_VALUE) return failureCode();
  DWORD error = NO_ERROR;
  DWORD written = 0;
  // A short write counts as a failure, and the flush comes before the rename so the new file is
  // complete on disk before it takes the name.
  const bool complete =
      WriteFile(file, bytes, size, &written, nullptr) && written == size && FlushFileBuffers(file);
  if (!complete) error = failureCode();
  CloseHandle(file);
  // The rename is tried only after a complete write and after the handle is closed.
  if (complete && !MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = failureCode();
  if (error != NO_ERROR) DeleteFileW(temporary);
  return error;
}

DWORD failureCode() {
  const DWORD error = GetLastError();
  // Callers take NO_ERROR as success, so a failure that set no error must still give a non-zero
  // code.
  return error != NO_ERROR ? error : ERROR_GEN_FAILURE;
}

bool unreadableFileExists(LPCWSTR path, DWORD error) {
  // These two errors mean nothing is there, so the caller treats the file as missing.
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
  std::error_code ignored;
  // is_regular_file follows a link to its target; an error while checking gives false.
  return std::filesystem::is_regular_file(deviceHostPath(path), ignored);
}

std::string reasonOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED: return "permission denied";
    case ERROR_WRITE_PROTECT: return "the file system is read-only";
    case ERROR_DISK_FULL: return "the disk is full";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "its folder is gone";
    case ERROR_FILENAME_EXCED_RANGE: return "the name is too long";
    case ERROR_FILE_EXISTS: return "no temporary name is free";
    default: return "system error " + std::to_string(error);
  }
}

}  // namespace qvdict::app
