/*
 * Joins a folder and a relative name into a fixed, terminated path buffer.
 */
#include "widgets/program_files.h"

#include "widgets/widgets_state.h"

namespace qvdict::widgets {

void folderFilePath(const std::u16string& folder, LPCWSTR relativeName, WCHAR (&path)[kPathSize]) {
  int length = 0;
  for (const WCHAR* from : {static_cast<LPCWSTR>(folder.c_str()), relativeName}) {
    // One limit for both parts: a folder of kPathSize - 1 units leaves no room for the name.
    for (; *from != 0 && length < kPathSize - 1; ++from) path[length++] = *from;
  }
  path[length] = 0;
}

void programFilePath(LPCWSTR relativeName, WCHAR (&path)[kPathSize]) {
  folderFilePath(widgetsState().installDirectory, relativeName, path);
}

}  // namespace qvdict::widgets
