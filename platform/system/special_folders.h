// The user's special folders (SHGetSpecialFolderPathW): on this device only the application data
// folder, which is the desktop's configuration folder of the user.
#pragma once

#include "platform/win_types.h"

inline constexpr int CSIDL_APPDATA = 0x001a;

// Writes the folder of `csidl` (a device path, "\" between names, no "\" at the end) into `path`
// (260 units). CSIDL_APPDATA is $XDG_CONFIG_HOME when that is an absolute path, otherwise
// HOME/.config (HOME from the environment, or the user's home folder in the password database).
// With `create`, the folder and any missing parent are made (mode 0700). FALSE for any other
// csidl, when no home folder is known, when the path does not fit or the folder cannot be made.
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);
