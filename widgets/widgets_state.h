// What the program hands the widget library once at start-up, in one record: the main window the
// pop-ups open over, the program's directory its files are found under, and the module the
// message box takes its pictures from. Reached through widgetsState(); nothing else in the
// library is shared outside it.
#pragma once

#include <string>

#include "platform/winapi.h"

namespace qvdict::widgets {

struct WidgetsState {
  // The program's main window; the About window lies over it and is owned by it.
  HWND mainWindow = nullptr;
  // The program file's directory, ending with a backslash.
  std::u16string installDirectory;
  // "picmain.dll": its bitmap 13465 is the picture of a question (Yes and No), 13466 that of a
  // notice (OK).
  HMODULE pictureModule = nullptr;
};

// The library's one state record, empty until the start-up fills it in.
WidgetsState& widgetsState();

}  // namespace qvdict::widgets
