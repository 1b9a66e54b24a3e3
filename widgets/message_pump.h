// What the program's frame shares with its pop-up windows: the routine that long work calls to
// keep the screen alive, and the main window over which the pop-ups open.
#pragma once

#include "platform/winapi.h"

// The program's main window; set by the start-up once the window exists. The About window lies
// over it and is owned by it.
extern HWND MainWindow;

// Dispatches every message waiting for the thread (TranslateMessage, DispatchMessageW; no
// accelerators), then yields the rest of the time slice.
void pumpMessages();
