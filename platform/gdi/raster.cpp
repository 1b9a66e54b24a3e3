/*
 * Fills, inverts and plots pixels into a DC's target. A DC-coordinate rectangle is shifted by the
 * DC origin and converted to the target's device pixels, then painted through forEachClippedRect
 * so that every write honours dc.clip. At scale 1, plot writes a single pixel after testing the
 * clip. At any other scale, plot fills the device pixels of the logical pixel instead.
 */
#include "platform/gdi/raster.h"

#include <algorithm>

RECT toSurface(const DeviceContext& dc, const RECT& rect) {
  RECT onTarget{rect.left + dc.origin.x, rect.top + dc.origin.y, rect.right + dc.origin.x,
                rect.bottom + dc.origin.y};
  return dc.target->deviceRect(onTarget);
}

POINT toDevicePoint(const DeviceContext& dc, int x, int y) {
  return POINT{deviceCoordinate(x + dc.origin.x, dc.target->scale),
               deviceCoordinate(y + dc.origin.y, dc.target->scale)};
}

void fillDeviceRect(DeviceContext& dc, const RECT& deviceRect, std::uint32_t pixel) {
  Surface& target = *dc.target;
  forEachClippedRect(dc, deviceRect, [&](const RECT& part) {
    for (int y = part.top; y < part.bottom; ++y) {
      std::fill(&target.at(part.left, y), &target.at(part.left, y) + (part.right - part.left),
                pixel);
    }
  });
}

void fillRect(DeviceContext& dc, const RECT& rect, std::uint32_t pixel) {
  fillDeviceRect(dc, toSurface(dc, rect), pixel);
}

void invertRect(DeviceContext& dc, const RECT& rect) {
  Surface& target = *dc.target;
  forEachClippedRect(dc, toSurface(dc, rect), [&](const RECT& part) {
    for (int y = part.top; y < part.bottom; ++y) {
      for (int x = part.left; x < part.right; ++x) target.at(x, y) ^= 0xFFFFFF;
    }
  });
}

void plot(DeviceContext& dc, int x, int y, std::uint32_t pixel) {
  if (dc.target->scale != 1.0) {
    fillRect(dc, RECT{x, y, x + 1, y + 1}, pixel);
    return;
  }
  int sx = x + dc.origin.x;
  int sy = y + dc.origin.y;
  if (dc.clip.contains(sx, sy)) dc.target->at(sx, sy) = pixel;
}

void plotPen(DeviceContext& dc, int x, int y, int size, std::uint32_t pixel) {
  if (size <= 1) {
    plot(dc, x, y, pixel);
    return;
  }
  // The square starts size/2 to the left of and above the point. Size 3 at (10, 10) covers 9 to
  // 11, centred on the point. Size 4 covers 8 to 11, one pixel more on the left and top.
  int left = x - size / 2;
  int top = y - size / 2;
  fillRect(dc, RECT{left, top, left + size, top + size}, pixel);
}
