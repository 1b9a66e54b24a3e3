// Block transfers between device contexts: BitBlt and StretchBlt (nearest neighbour).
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

// Copies each destination pixel of the block (x, y, width, height) (destination DC coordinates)
// from the source pixel that sourceOf gives (source surface coordinates), if it lies inside the
// source surface and the destination clip allows the pixel.
template <typename SourceOf>
void transfer(DeviceContext& dest, const Surface& source, int x, int y, int width, int height,
              DWORD rop, SourceOf sourceOf) {
  RECT block = toSurface(dest, RECT{x, y, x + width, y + height});
  // Read the whole block first: source and destination may be the same surface.
  std::vector<std::int64_t> copied(static_cast<std::size_t>(width) * height, -1);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      POINT from = sourceOf(column, row);
      if (from.x >= 0 && from.y >= 0 && from.x < source.width && from.y < source.height) {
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

}  // namespace

BOOL BitBlt(HDC destHdc, int x, int y, int width, int height, HDC sourceHdc, int sourceX,
            int sourceY, DWORD rop) {
  DeviceContext* dest = findDeviceContext(destHdc);
  if (!dest || width <= 0 || height <= 0) return FALSE;
  if (!usesSource(rop)) return PatBlt(destHdc, x, y, width, height, rop);
  const DeviceContext* source = findDeviceContext(sourceHdc);
  if (!source) return FALSE;
  int originX = sourceX + source->origin.x;
  int originY = sourceY + source->origin.y;
  transfer(*dest, *source->target, x, y, width, height, rop, [&](int column, int row) {
    return POINT{originX + column, originY + row};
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
  int originX = sourceX + source->origin.x;
  int originY = sourceY + source->origin.y;
  // Each destination pixel takes the source pixel under its centre.
  transfer(*dest, *source->target, x, y, width, height, rop, [&](int column, int row) {
    return POINT{originX + static_cast<LONG>((2 * static_cast<std::int64_t>(column) + 1) *
                                             sourceWidth / (2 * width)),
                 originY + static_cast<LONG>((2 * static_cast<std::int64_t>(row) + 1) *
                                             sourceHeight / (2 * height))};
  });
  return TRUE;
}
