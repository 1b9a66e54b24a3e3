// The program's frame: the entry, the single-instance rule, the main window with its menu bar,
// the start-up inside the window's creation, its painting, and the message loop.
#pragma once

#include "platform/winapi.h"

// Process-wide handles (the main window itself is MainWindow, widgets/message_pump.h).
extern HINSTANCE ProgramInstance;
extern HWND MenuBar;          // none when the shell could not make it
extern HMODULE ResourceModule;  // "ag.dll"

// The tap rectangle of the underlined word EDICT in the credit line (client coordinates).
inline constexpr RECT kEdictLinkRect = {157, 168, 187, 177};

// The main window's class name when the string table gives none.
inline constexpr WCHAR kMainWindowClass[] = u"QvdictMainWindow";
