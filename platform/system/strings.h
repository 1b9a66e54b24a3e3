// Text helpers and local memory: wsprintfW, lstrlenW and friends, LocalAlloc.
#pragma once

#include <cstdarg>

#include "platform/system/errors.h"
#include "platform/win_types.h"

// Formats into `buffer`, at most 1024 units with the terminator. Conversions: %d %i %u %x %X
// %c (a WCHAR) %s (a WCHAR text; %hs / %S a char text) and %%, with the flags "-" and "0", a
// width and, for texts, a precision; "l" and "h" size prefixes are accepted (32-bit values).
// Returns the units written, without the terminator.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list arguments);

inline constexpr int WSPRINTF_LIMIT = 1024;

// NULL texts count as empty.
int lstrlenW(LPCWSTR text);
LPWSTR lstrcpyW(LPWSTR destination, LPCWSTR source);
// Copies at most `size` - 1 units and terminates.
LPWSTR lstrcpynW(LPWSTR destination, LPCWSTR source, int size);
LPWSTR lstrcatW(LPWSTR destination, LPCWSTR source);

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_MOVEABLE = 0x0002;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// Fixed blocks only (LMEM_MOVEABLE is refused); the handle is the block's address.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// NULL on success; the handle back when it is not a live block.
HLOCAL LocalFree(HLOCAL block);
// The block's size in bytes, 0 for a handle that is not a live block.
SIZE_T LocalSize(HLOCAL block);
