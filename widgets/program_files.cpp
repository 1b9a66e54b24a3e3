#include "widgets/program_files.h"

WCHAR InstallDirectory[kPathSize];

void programFilePath(LPCWSTR relativeName, WCHAR (&path)[kPathSize]) {
  int length = 0;
  for (const WCHAR* from : {static_cast<LPCWSTR>(InstallDirectory), relativeName}) {
    for (; *from != 0 && length < kPathSize - 1; ++from) path[length++] = *from;
  }
  path[length] = 0;
}
