#include "widgets/program_files.h"

#include "widgets/widgets_state.h"

namespace qvdict::widgets {

void programFilePath(LPCWSTR relativeName, WCHAR (&path)[kPathSize]) {
  int length = 0;
  for (const WCHAR* from :
       {static_cast<LPCWSTR>(widgetsState().installDirectory.c_str()), relativeName}) {
    for (; *from != 0 && length < kPathSize - 1; ++from) path[length++] = *from;
  }
  path[length] = 0;
}

}  // namespace qvdict::widgets
