#include "platform/gdi/raster.h"

#include <algorithm>

RECT toSurface(const DeviceContext& dc, const RECT& rect) {
  return RECT{rect.left + dc.origin.x, rect.top + dc.origin.y, rect.right + dc.origin.x,
              rect.bottom + dc.origin.y};
}

void fillRect(DeviceContext& dc, const RECT& rect, std::uint32_t pixel) {
  Surface& target = *dc.target;
  forEachClippedRect(dc, toSurface(dc, rect), [&](const RECT& part) {
    for (int y = part.top; y < part.bottom; ++y) {
      std::fill(&target.at(part.left, y), &target.at(part.left, y) + (part.right - part.left),
                pixel);
    }
  });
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
  int sx = x + dc.origin.x;
  int sy = y + dc.origin.y;
  if (dc.clip.contains(sx, sy)) dc.target->at(sx, sy) = pixel;
}

void plotPen(DeviceContext& dc, int x, int y, int size, std::uint32_t pixel) {
  if (size <= 1) {
    plot(dc, x, y, pixel);
    return;
  }
  int left = x - size / 2;
  int top = y - size / 2;
  fillRect(dc, RECT{left, top, left + size, top + size}, pixel);
}
