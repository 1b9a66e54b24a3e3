// Files: CreateFileW, ReadFile, WriteFile, GetFileSize, SetFilePointer, CloseHandle.
//
// Paths are UTF-16 and may use "\" or "/" as separators (both mean "/"). Only synchronous I/O
// exists: the security attributes and template file are ignored, an OVERLAPPED record is refused.
#pragma once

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

// Creation dispositions; CREATE_NEW and TRUNCATE_EXISTING are refused (ERROR_INVALID_PARAMETER).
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
// succeed with last error ERROR_ALREADY_EXISTS (0 otherwise). A folder cannot be opened
// (ERROR_ACCESS_DENIED). Failure returns INVALID_HANDLE_VALUE.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Reads until `count` bytes or the end of the file; at the end of the file it succeeds with 0.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD bytesWritten, LPOVERLAPPED overlapped);

// Low 32 bits of the size; the high 32 bits into `sizeHigh` when given. INVALID_FILE_SIZE on
// failure (a real size of 0xFFFFFFFF leaves last error NO_ERROR).
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);

// Moves the file position; returns its low 32 bits, INVALID_SET_FILE_POINTER on failure.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);

// Closes a file handle. A stale or unknown handle fails with ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE object);
