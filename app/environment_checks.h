// The start-up checks of the screen size and the Japanese font, and opening the help pages.
#pragma once

#include "platform/winapi.h"

namespace qvdict::app {

// Returns when the screen is 240 x 320 or the user answers Yes; ends the process with code 0 on No.
void checkScreenSize(HWND mainWindow);
// Returns when "MS Gothic" is installed or the user answers Yes; on No opens the font help page
// and ends the process with code 0.
void checkJapaneseFont(HWND mainWindow);
// Asks the shell to open a page under the program's directory ("help/help.htm"); a page that
// cannot be opened is said so in a message box (the shell has said why on standard error).
void openHelpPage(HWND owner, LPCWSTR page);

}  // namespace qvdict::app
