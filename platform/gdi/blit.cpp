// Block transfers between device contexts: BitBlt and StretchBlt (nearest neighbour), mapped
// axis by axis from destination device pixels to source device pixels.
#include <algorithm>
#include <cstdint>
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

// Which source device pixel each destination device pixel of a block takes, along one axis:
// -1 where it lies outside the source.
using SourceIndex = std::vector<int>;

// Copies the block (destination device pixels) from the source pixels the two indexes give,
// where the destination clip allows.
void transfer(DeviceContext& dest, const Surface& source, const RECT& block, DWORD rop,
              const SourceIndex& columns, const SourceIndex& rows) {
  Surface& target = *dest.target;
  // Source and destination may be the same surface: then read the block first.
  Surface copy;
  const Surface* from = &source;
  if (&source == &target) {
    copy = source;
    from = &copy;
  }
  // A plain copy whose columns follow on from each other (equal scales in step, as double
  // buffering's every frame is) copies whole runs.
  bool runs = rop == SRCCOPY && !columns.empty() && columns.front() >= 0;
  for (std::size_t i = 1; runs && i < columns.size(); ++i) runs = columns[i] == columns[i - 1] + 1;
  forEachClippedRect(dest, block, [&](const RECT& part) {
    for (int y = part.top; y < part.bottom; ++y) {
      int sourceY = rows[static_cast<std::size_t>(y - block.top)];
      if (sourceY < 0) continue;
      if (runs) {
        const std::uint32_t* run =
            &from->pixels[static_cast<std::size_t>(sourceY) * from->deviceWidth +
                          columns[static_cast<std::size_t>(part.left - block.left)]];
        std::copy_n(run, part.right - part.left, &target.at(part.left, y));
        continue;
      }
      const std::uint32_t* sourceRow =
          &from->pixels[static_cast<std::size_t>(sourceY) * from->deviceWidth];
      std::uint32_t* targetRow = &target.at(0, y);
      for (int x = part.left; x < part.right; ++x) {
        int sourceX = columns[static_cast<std::size_t>(x - block.left)];
        if (sourceX < 0) continue;
        targetRow[x] =
            rop == SRCCOPY ? sourceRow[sourceX] : applyRop(rop, sourceRow[sourceX], targetRow[x]);
      }
    }
  });
}

// BitBlt along one axis: the destination's logical pixels from `destStart` (device pixels from
// `deviceStart`, `deviceLength` of them) take the source's from `sourceStart`, logical pixel for
// logical pixel; within one, device pixel for device pixel (the last one repeated when the
// source's is narrower), so that a logical pixel of the source covers exactly the device pixels of
// its destination at any scale.
SourceIndex copyIndex(int destStart, int deviceStart, int deviceLength, double destScale,
                      int sourceStart, double sourceScale, int sourceDeviceLength) {
  SourceIndex index(static_cast<std::size_t>(deviceLength), -1);
  for (int i = 0; i < deviceLength; ++i) {
    int device = deviceStart + i;
    int logical = logicalCoordinate(device, destScale);
    int within = device - deviceCoordinate(logical, destScale);
    int sourceLogical = sourceStart + (logical - destStart);
    int sourceFirst = deviceCoordinate(sourceLogical, sourceScale);
    int sourceCells = deviceCoordinate(sourceLogical + 1, sourceScale) - sourceFirst;
    if (destScale != sourceScale) within = static_cast<int>(within * sourceScale / destScale);
    int value = sourceFirst + std::min(within, sourceCells - 1);
    if (value >= 0 && value < sourceDeviceLength) index[static_cast<std::size_t>(i)] = value;
  }
  return index;
}

// StretchBlt along one axis: each destination device pixel takes the source device pixel under
// its centre.
SourceIndex stretchIndex(int deviceLength, int sourceFirst, int sourceLength,
                         int sourceDeviceLength) {
  SourceIndex index(static_cast<std::size_t>(deviceLength), -1);
  for (int i = 0; i < deviceLength; ++i) {
    int value = sourceFirst + static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) *
                                               sourceLength / (2 * std::int64_t{deviceLength}));
    if (value >= 0 && value < sourceDeviceLength) index[static_cast<std::size_t>(i)] = value;
  }
  return index;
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
  const double scale = dest->target->scale;
  RECT block = toSurface(*dest, RECT{x, y, x + width, y + height});
  int destX = x + dest->origin.x;
  int destY = y + dest->origin.y;
  SourceIndex columns = copyIndex(destX, block.left, block.right - block.left, scale,
                                  sourceX + source->origin.x, from.scale, from.deviceWidth);
  SourceIndex rows = copyIndex(destY, block.top, block.bottom - block.top, scale,
                               sourceY + source->origin.y, from.scale, from.deviceHeight);
  transfer(*dest, from, block, rop, columns, rows);
  return TRUE;
}

BOOL StretchBlt(HDC destHdc, int x, int y, int width, int height, HDC sourceHdc, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  DeviceContext* dest = findDeviceContext(destHdc);
  if (!dest || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  if (!usesSource(rop)) return PatBlt(destHdc, x, y, width, height, rop);
  const DeviceContext* source = findDeviceContext(sourceHdc);
  if (!source) return FALSE;
  const Surface& surface = *source->target;
  RECT block = toSurface(*dest, RECT{x, y, x + width, y + height});
  RECT from =
      toSurface(*source, RECT{sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight});
  SourceIndex columns = stretchIndex(block.right - block.left, from.left, from.right - from.left,
                                     surface.deviceWidth);
  SourceIndex rows = stretchIndex(block.bottom - block.top, from.top, from.bottom - from.top,
                                  surface.deviceHeight);
  transfer(*dest, surface, block, rop, columns, rows);
  return TRUE;
}
