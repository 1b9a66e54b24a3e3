// Clipped pixel painting into a DC's target (internal to platform/). Rectangles and points are
// in DC coordinates (logical) unless said otherwise; what is painted is the target's device
// pixels that the logical rectangle covers.
#pragma once

#include <cstdint>

#include "platform/gdi/dc.h"

// Calls paint(rect) for each part of `deviceRect` (the target's device pixels) that the clip
// allows.
template <typename Paint>
void forEachClippedRect(const DeviceContext& dc, const RECT& deviceRect, Paint paint) {
  if (rectEmpty(deviceRect)) return;
  for (const RECT& clip : dc.clip.rects()) {
    RECT part = intersectRects(clip, deviceRect);
    if (!rectEmpty(part)) paint(part);
  }
}

// The device pixels of the target that a rectangle in DC coordinates covers.
RECT toSurface(const DeviceContext& dc, const RECT& rect);
// Where a point in DC coordinates lies on the target, in device pixels (the top-left corner of
// its logical pixel).
POINT toDevicePoint(const DeviceContext& dc, int x, int y);
void fillRect(DeviceContext& dc, const RECT& rect, std::uint32_t pixel);
// Fills device pixels of the target (clipped).
void fillDeviceRect(DeviceContext& dc, const RECT& deviceRect, std::uint32_t pixel);
void invertRect(DeviceContext& dc, const RECT& rect);
void plot(DeviceContext& dc, int x, int y, std::uint32_t pixel);
// A square of side `size` around (x, y): how wide pens draw a point.
void plotPen(DeviceContext& dc, int x, int y, int size, std::uint32_t pixel);
