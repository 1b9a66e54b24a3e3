// The program's frame: the entry, the single-instance rule, the main window with its menu bar,
// the start-up inside the window's creation, its painting, and the message loop.
#pragma once

#include "platform/winapi.h"

namespace qvdict::app {

// The tap rectangle of the underlined word EDICT in the credit line (client coordinates).
inline constexpr RECT kEdictLinkRect = {157, 168, 187, 177};

// The main window's class name when the string table gives none.
inline constexpr WCHAR kMainWindowClass[] = u"QvdictMainWindow";

}  // namespace qvdict::app
