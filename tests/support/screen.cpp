/*
 * Maps window client points to screen points and reads the headless device's screen, turning each
 * device pixel into a COLORREF.
 */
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

int countPixels(HWND window, RECT area, COLORREF colour) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    // Right and bottom are excluded, and each pixel maps through onScreen on its own.
    for (int x = area.left; x < area.right; ++x)
      count += screenAt(onScreen(window, x, y)) == colour;
  }
  return count;
}
