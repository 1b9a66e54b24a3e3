// Writing a small file of the program's own safely: into a new file of the same folder, which
// then takes the file's name in one step. The old file stays until the new one is complete on the
// disk, and a symbolic link of that name is replaced, never written through.
#pragma once

#include <string>

#include "platform/winapi.h"

namespace qvdict::app {

// Writes `bytes` as the file `name` of `folder` (ending in a backslash); false, with the file as
// it was and nothing left behind, when that cannot be done. The temporary file is named
// NAME.PID-N.tmp.
bool replaceFile(const std::u16string& folder, const char16_t* name, const void* bytes, DWORD size);

// A few words on a file error code, for a message ("permission denied", "disk full", ...).
std::string describeError(DWORD error);

}  // namespace qvdict::app
