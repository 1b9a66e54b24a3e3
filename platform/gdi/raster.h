// Clipped pixel painting into a DC's target (internal to platform/). Rectangles and points are
// in DC coordinates unless said otherwise.
#pragma once

#include <cstdint>

#include "platform/gdi/dc.h"

// Calls paint(rect) for each part of `surfaceRect` (target coordinates) that the clip allows.
template <typename Paint>
void forEachClippedRect(const DeviceContext& dc, const RECT& surfaceRect, Paint paint) {
  if (rectEmpty(surfaceRect)) return;
  for (const RECT& clip : dc.clip.rects()) {
    RECT part = intersectRects(clip, surfaceRect);
    if (!rectEmpty(part)) paint(part);
  }
}

RECT toSurface(const DeviceContext& dc, const RECT& rect);
void fillRect(DeviceContext& dc, const RECT& rect, std::uint32_t pixel);
void invertRect(DeviceContext& dc, const RECT& rect);
void plot(DeviceContext& dc, int x, int y, std::uint32_t pixel);
// A square of side `size` around (x, y): how wide pens draw a point.
void plotPen(DeviceContext& dc, int x, int y, int size, std::uint32_t pixel);
