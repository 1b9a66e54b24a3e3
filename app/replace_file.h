// Writing a small file of the program's own safely: into a new file of the same folder, which
// then takes the file's name in one step. The old file stays until the new one is complete on the
// disk, and a symbolic link of that name is replaced, never written through. A new file that
// cannot take the name is removed again.
#pragma once

#include <string>

#include "platform/winapi.h"
#include "widgets/program_files.h"

namespace qvdict::app {

// A new file in `folder` for one write, named NAME.PID-N.tmp (CREATE_NEW: no file or link of that
// name is ever opened); its path goes to `path`.
HANDLE createTemporaryFile(const std::u16string& folder, const char16_t* name,
                           WCHAR (&path)[widgets::kPathSize]);

// Writes `bytes` as the file `name` of `folder` (ending in a backslash). Returns NO_ERROR, or why
// it could not be done (the file then as it was, nothing left behind).
DWORD replaceFile(const std::u16string& folder, const char16_t* name, const void* bytes,
                  DWORD size);

// The last error, never 0: a failure that set none counts as a general one.
DWORD failureCode();

// Whether a file that could not be opened (`error`) is there all the same: a regular file (or a
// link to one) that this user may not read. A missing file, or a FIFO, device or socket under the
// name, is not one.
bool unreadableFileExists(LPCWSTR path, DWORD error);

// Why a file could not be read or written, in words, for a line on standard error.
std::string reasonOf(DWORD error);

}  // namespace qvdict::app
