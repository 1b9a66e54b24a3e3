// A block of 32-bit pixels (0x00RRGGBB): the screen's framebuffer and every bitmap's storage.
//
// A surface has a logical size (what the program sees: the 240 x 320 screen, a bitmap of 30 x 22)
// and holds its pixels at the device's scale: deviceWidth x deviceHeight, where a logical edge at
// x lies at deviceCoordinate(x, scale). At scale 1 the two sizes are the same.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/win_types.h"

// Where the logical coordinate `v` (an edge between pixels) lies at `scale`: rounded to the
// nearest device edge, so neighbouring logical pixels share their edges and cover every device
// pixel exactly once.
inline int deviceCoordinate(int v, double scale) {
  if (scale == 1.0) return v;
  return static_cast<int>(std::floor(static_cast<double>(v) * scale + 0.5));
}
// The logical pixel whose device pixels include device pixel `d`: the inverse of
// deviceCoordinate (the largest L with deviceCoordinate(L) <= d).
inline int logicalCoordinate(int d, double scale) {
  if (scale == 1.0) return d;
  return static_cast<int>(std::ceil((static_cast<double>(d) + 0.5) / scale)) - 1;
}

struct Surface {
  int width = 0;  // logical size
  int height = 0;
  double scale = 1.0;
  int deviceWidth = 0;  // pixels held
  int deviceHeight = 0;
  std::vector<std::uint32_t> pixels;  // deviceWidth * deviceHeight, row after row

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0, double s = 1.0)
      : width(w),
        height(h),
        scale(s),
        deviceWidth(deviceCoordinate(w, s)),
        deviceHeight(deviceCoordinate(h, s)),
        pixels(static_cast<std::size_t>(deviceWidth) * static_cast<std::size_t>(deviceHeight),
               fill) {}

  // Device pixels.
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * deviceWidth + x]; }
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * deviceWidth + x];
  }
  // The device rectangle a logical rectangle covers.
  RECT deviceRect(const RECT& r) const {
    return RECT{deviceCoordinate(r.left, scale), deviceCoordinate(r.top, scale),
                deviceCoordinate(r.right, scale), deviceCoordinate(r.bottom, scale)};
  }
};

inline constexpr std::uint32_t pixelFromColor(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline constexpr COLORREF colorFromPixel(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
