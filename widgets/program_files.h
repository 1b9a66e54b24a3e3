// Where the program's files live: every file is named by appending a relative name to the
// directory of the program file.
#pragma once

#include <string>

#include "platform/winapi.h"

namespace qvdict::widgets {

inline constexpr int kPathSize = 260;

// The program file's directory (widgetsState().installDirectory) followed by relativeName
// ("edict.qvd", "res/2.wav"), cut to kPathSize - 1 units and terminated.
void programFilePath(LPCWSTR relativeName, WCHAR (&path)[kPathSize]);

// `folder` (ending in "\\") followed by relativeName, cut and terminated the same way.
void folderFilePath(const std::u16string& folder, LPCWSTR relativeName, WCHAR (&path)[kPathSize]);

}  // namespace qvdict::widgets
