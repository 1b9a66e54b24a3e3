// Resources: identifiers, the program's own resources (registered at start, since the program
// file carries none) and the calls that find and load them.
//
// A module handle of 0 or GetModuleHandleW(NULL) means the program itself; a handle from
// LoadLibraryW means a resource module, which holds bitmaps only (type RT_BITMAP).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/errors.h"
#include "platform/win_types.h"

// A resource name or type is either a text or a 16-bit number carried in the pointer.
inline LPWSTR MAKEINTRESOURCEW(WORD id) {
  return reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCWSTR name) {
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
#define MAKEINTRESOURCE MAKEINTRESOURCEW

// Predefined resource types.
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)

// The program's own module handle (with NULL); the handle the device passes to the program's entry.
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// Copies string `id` into `buffer`, cut to `size` - 1 units and terminated; returns the units
// copied. With `size` 0, `buffer` receives a pointer to the stored text (not terminated) and
// the result is its length. A missing string returns 0 (and leaves an empty text when size > 0).
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

// Names and types are numbers (MAKEINTRESOURCEW), predefined types (RT_RCDATA) or texts, which
// compare without regard to case ("#123" is the number 123).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// The resource's bytes, valid while its module is loaded (for the program: always).
LPVOID LockResource(HGLOBAL loaded);

// Registration of the program's resources (no Win32 counterpart). Registering an existing
// identifier replaces it for later look-ups.

struct StringResource {
  UINT id;
  std::u16string text;
};
void deviceRegisterStringTable(const std::vector<StringResource>& strings);

// Any type: RT_RCDATA, RT_BITMAP (the bytes of a BMP or PNG file, for LoadImageW), or a text
// such as u"TEXT".
void deviceRegisterResource(LPCWSTR type, UINT id, std::vector<BYTE> bytes);
