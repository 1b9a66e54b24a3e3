#include "tests/support/screen.h"

#include "platform/device/device.h"
#include "platform/gdi/surface.h"

POINT onScreen(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  return point;
}

COLORREF screenAt(int x, int y) { return colorFromPixel(deviceScreen().at(x, y)); }

COLORREF screenAt(POINT at) { return screenAt(at.x, at.y); }
