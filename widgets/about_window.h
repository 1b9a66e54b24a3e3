// The About window (class "About Window"): a borderless pop-up laid over the main window with
// the product title in a titled frame, the About text from the program's resources (TEXT 51000),
// the build number and a Close button. At most one exists; only its Close button closes it.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

inline constexpr int kAboutTextResource = 51000;  // type "TEXT": UTF-16LE with a byte-order mark

// Opens the About window over the main window (widgetsState().mainWindow), or does nothing
// while one is open.
void showAboutWindow();

// Closes it (the Close button's click callback); the next showAboutWindow opens a new one.
// Returns 0.
int closeAboutWindow();

}  // namespace qvdict::widgets
