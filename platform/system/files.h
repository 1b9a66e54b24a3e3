// Files: CreateFileW, ReadFile, WriteFile, GetFileSize, SetFilePointer, FlushFileBuffers,
// CloseHandle, MoveFileExW, DeleteFileW.
//
// Paths are UTF-16 and may use "\" or "/" as separators (both mean "/"); a host name holding a
// "\" or bytes that are no UTF-8 reads as GetModuleFileNameW reports it (see paths.h). Only
// synchronous I/O exists: the security attributes and template file are ignored, an OVERLAPPED
// record is refused. Only regular files open: a FIFO, device or socket is never waited on.
#pragma once

#include <string>

#include "platform/system/errors.h"
#include "platform/win_types.h"

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;

// Creation dispositions; TRUNCATE_EXISTING is refused (ERROR_INVALID_PARAMETER).
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

// Access: GENERIC_READ and/or GENERIC_WRITE. Sharing flags are accepted and not enforced.
// Attributes: 0 or FILE_ATTRIBUTE_NORMAL. CREATE_ALWAYS and OPEN_ALWAYS on an existing file
// succeed with last error ERROR_ALREADY_EXISTS (0 otherwise). CREATE_NEW makes a new file and
// fails with ERROR_FILE_EXISTS when anything, a symbolic link too, has the name. A folder, FIFO,
// device or socket cannot be opened (ERROR_ACCESS_DENIED), and opening one never waits.
// Failure returns INVALID_HANDLE_VALUE.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Reads until `count` bytes or the end of the file; at the end of the file it succeeds with 0.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);

// Low 32 bits of the size; the high 32 bits into `sizeHigh` when given. INVALID_FILE_SIZE on
// failure (a real size of 0xFFFFFFFF leaves last error NO_ERROR).
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);

// Moves the file position; returns its low 32 bits, INVALID_SET_FILE_POINTER on failure.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);

// Writes the file's data through to the disk (fsync).
BOOL FlushFileBuffers(HANDLE file);

// Closes a file handle. A stale or unknown handle fails with ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE object);

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// Renames a file or folder in one step. A file or symbolic link under the new name is replaced
// only with MOVEFILE_REPLACE_EXISTING (else ERROR_ALREADY_EXISTS), and a link is replaced itself,
// never written through. MOVEFILE_WRITE_THROUGH returns once the rename is on the disk. Other
// flags fail with ERROR_INVALID_PARAMETER; the names must lie on one file system
// (ERROR_NOT_SAME_DEVICE).
BOOL MoveFileExW(LPCWSTR existingName, LPCWSTR newName, DWORD flags);

// Removes a file (a symbolic link itself, not its target); a folder is ERROR_ACCESS_DENIED.
BOOL DeleteFileW(LPCWSTR path);

// Makes a folder (its parent must exist: else ERROR_PATH_NOT_FOUND). Anything of that name, a
// folder too, fails with ERROR_ALREADY_EXISTS; a parent that cannot be written with
// ERROR_ACCESS_DENIED. `security` is ignored.
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);

// The name of a device path on the host's file system, as CreateFileW opens it: UTF-8 or raw
// bytes, "/" between names. For code that reads a file with the host's own calls.
std::string deviceHostPath(LPCWSTR path);
