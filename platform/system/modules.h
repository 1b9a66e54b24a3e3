// Modules: the program file's name, resource modules ("ag.dll", "picmain.dll") and the bitmaps
// they hold. A resource module is the device's own container of numbered BMP and PNG images
// (platform/system/README.md), built by tools/pack-resources.
#pragma once

#include <string>

#include "platform/system/errors.h"
#include "platform/system/resources.h"
#include "platform/win_types.h"

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// The program file's full path with backslashes ("\home\me\qvdict\qvdict"), or a loaded
// module's path. Cut to `size` - 1 units and terminated when the buffer is short (result
// `size`, last error ERROR_INSUFFICIENT_BUFFER); otherwise the length.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// Opens a resource module; "\" and "/" alike, relative paths from the working folder. Loading
// the same file again returns the same handle and counts a reference. NULL on failure: last
// error ERROR_MOD_NOT_FOUND (no such file) or ERROR_BAD_EXE_FORMAT (not a valid container).
HMODULE LoadLibraryW(LPCWSTR path);
BOOL FreeLibrary(HMODULE module);

// A bitmap by number from a module (or, with LR_LOADFROMFILE, from a BMP or PNG file named by
// `name`). Width and height 0 give the natural size; others scale (nearest pixel). NULL when
// the module, the number or a decodable image is missing. The caller deletes it (DeleteObject).
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);

// Device-level calls (no Win32 counterpart).

// Makes GetModuleFileNameW(NULL) report DIR/qvdict (absolute, with backslashes) instead of the
// executable's own path (--install-dir DIR). An empty DIR goes back to the executable's path.
void deviceSetInstallDirectory(const std::string& dir);
// The program file's path as GetModuleFileNameW reports it, in UTF-8 with "/".
std::string deviceProgramPath();
// Whether this is an installed copy: no install directory set, and the executable's folder has
// the installed files' folder beside it (PREFIX/bin/qvdict with PREFIX/share/qvdict/). The
// program file is then reported inside that folder (PREFIX/share/qvdict/qvdict), so the program
// reads its files from there; a package manager owns that folder, the program writes nothing
// into it.
bool deviceRunsInstalled();
