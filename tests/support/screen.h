// Reading the headless device's screen in tests: window points on the screen and the colour of a
// screen pixel.
#pragma once

#include "platform/winapi.h"

// The screen point of (x, y) in a window's client area.
POINT onScreen(HWND window, int x, int y);

// The colour the screen shows at a screen point.
COLORREF screenAt(int x, int y);
COLORREF screenAt(POINT at);
