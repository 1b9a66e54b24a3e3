// Block transfers between device contexts: BitBlt and StretchBlt (nearest neighbour).
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

namespace {

bool usesSource(DWORD rop) {
  return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT ||
         rop == NOTSRCCOPY;
}

std::uint32_t applyRop(DWORD rop, std::uint32_t source, std::uint32_t dest) {
  switch (rop) {
    case SRCPAINT: return source | dest;
    case SRCAND: return source & dest;
    case SRCINVERT: return source ^ dest;
    case NOTSRCCOPY: return ~source & 0xFFFFFF;
    default: return source;
  }
}

// Copies each destination pixel of `block` (the destination's device pixels) from the source
// pixel that sourceOf(column, row) gives (source device pixels; column and row counted from the
// block's corner), if it lies inside the source surface and the destination clip allows the pixel.
template <typename SourceOf>
void transfer(DeviceContext& dest, const Surface& source, const RECT& block, DWORD rop,
              SourceOf sourceOf) {
  int width = block.right - block.left;
  int height = block.bottom - block.top;
  if (width <= 0 || height <= 0) return;
  // Read the whole block first: source and destination may be the same surface.
  std::vector<std::int64_t> copied(static_cast<std::size_t>(width) * height, -1);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      POINT from = sourceOf(column, row);
      if (from.x >= 0 && from.y >= 0 && from.x < source.deviceWidth &&
          from.y < source.deviceHeight) {
        copied[static_cast<std::size_t>(row) * width + column] = source.at(from.x, from.y);
      }
    }
  }
  Surface& target = *dest.target;
  forEachClippedRect(dest, block, [&](const RECT& part) {
    for (int sy = part.top; sy < part.bottom; ++sy) {
      for (int sx = part.left; sx < part.right; ++sx) {
        std::int64_t value =
            copied[static_cast<std::size_t>(sy - block.top) * width + (sx - block.left)];
        if (value >= 0)
          target.at(sx, sy) = applyRop(rop, static_cast<std::uint32_t>(value), target.at(sx, sy));
      }
    }
  });
}

// A plain copy between different surfaces of the same scale, row by row: what double buffering
// does with every frame, so it must not cost a pixel-by-pixel pass.
void copyRows(DeviceContext& dest, const Surface& source, const RECT& block, POINT sourceCorner) {
  Surface& target = *dest.target;
  forEachClippedRect(dest, block, [&](const RECT& part) {
    int fromX = sourceCorner.x + (part.left - block.left);
    int left = part.left;
    int right = part.right;
    if (fromX < 0) {
      left -= fromX;
      fromX = 0;
    }
    right = std::min(right, left + (source.deviceWidth - fromX));
    if (left >= right) return;
    for (int y = part.top; y < part.bottom; ++y) {
      int fromY = sourceCorner.y + (y - block.top);
      if (fromY < 0 || fromY >= source.deviceHeight) continue;
      const std::uint32_t* from =
          &source.pixels[static_cast<std::size_t>(fromY) * source.deviceWidth + fromX];
      std::copy_n(from, right - left, &target.at(left, y));
    }
  });
}

}  // namespace

BOOL BitBlt(HDC destHdc, int x, int y, int width, int height, HDC sourceHdc, int sourceX,
            int sourceY, DWORD rop) {
  DeviceContext* dest = findDeviceContext(destHdc);
  if (!dest || width <= 0 || height <= 0) return FALSE;
  if (!usesSource(rop)) return PatBlt(destHdc, x, y, width, height, rop);
  const DeviceContext* source = findDeviceContext(sourceHdc);
  if (!source) return FALSE;
  const Surface& from = *source->target;
  RECT block = toSurface(*dest, RECT{x, y, x + width, y + height});
  // The source block starts at the device pixel of its logical corner; at equal scales it is
  // copied pixel for pixel, otherwise each destination pixel takes the source pixel under it.
  POINT corner = toDevicePoint(*source, sourceX, sourceY);
  double ratio = from.scale / dest->target->scale;
  if (ratio == 1.0) {
    if (rop == SRCCOPY && &from != dest->target) {
      copyRows(*dest, from, block, corner);
      return TRUE;
    }
    transfer(*dest, from, block, rop, [&](int column, int row) {
      return POINT{corner.x + column, corner.y + row};
    });
    return TRUE;
  }
  transfer(*dest, from, block, rop, [&](int column, int row) {
    return POINT{corner.x + static_cast<LONG>(std::floor((column + 0.5) * ratio)),
                 corner.y + static_cast<LONG>(std::floor((row + 0.5) * ratio))};
  });
  return TRUE;
}

BOOL StretchBlt(HDC destHdc, int x, int y, int width, int height, HDC sourceHdc, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  DeviceContext* dest = findDeviceContext(destHdc);
  if (!dest || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  if (!usesSource(rop)) return PatBlt(destHdc, x, y, width, height, rop);
  const DeviceContext* source = findDeviceContext(sourceHdc);
  if (!source) return FALSE;
  RECT block = toSurface(*dest, RECT{x, y, x + width, y + height});
  RECT from = toSurface(*source, RECT{sourceX, sourceY, sourceX + sourceWidth,
                                      sourceY + sourceHeight});
  std::int64_t blockWidth = block.right - block.left;
  std::int64_t blockHeight = block.bottom - block.top;
  std::int64_t fromWidth = from.right - from.left;
  std::int64_t fromHeight = from.bottom - from.top;
  // Each destination pixel takes the source pixel under its centre.
  transfer(*dest, *source->target, block, rop, [&](int column, int row) {
    return POINT{from.left + static_cast<LONG>((2 * static_cast<std::int64_t>(column) + 1) *
                                               fromWidth / (2 * blockWidth)),
                 from.top + static_cast<LONG>((2 * static_cast<std::int64_t>(row) + 1) *
                                              fromHeight / (2 * blockHeight))};
  });
  return TRUE;
}
