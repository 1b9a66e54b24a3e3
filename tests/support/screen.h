// Reading the headless device's screen in tests: window points on the screen, the colour of a
// screen pixel and how many pixels of a window show a colour.
#pragma once

#include "platform/winapi.h"

// The screen point of (x, y) in a window's client area.
POINT onScreen(HWND window, int x, int y);

// The colour the screen shows at a screen point.
COLORREF screenAt(int x, int y);
COLORREF screenAt(POINT at);

// How many pixels of a rectangle of a window's client area the screen shows in `colour`.
int countPixels(HWND window, RECT area, COLORREF colour);
