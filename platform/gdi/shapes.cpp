// Lines, rectangles, rounded rectangles, fills and single pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace {

const PenData* drawingPen(const DeviceContext& dc) {
  const PenData* pen = findGdiData<PenData>(dc.pen);
  return pen && pen->style != PS_NULL ? pen : nullptr;
}

const BrushData* fillingBrush(HBRUSH handle) {
  const BrushData* brush = findGdiData<BrushData>(handle);
  return brush && !brush->hollow ? brush : nullptr;
}

RECT normalized(int left, int top, int right, int bottom) {
  return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
              std::max(top, bottom)};
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->penPosition;
  dc->penPosition = POINT{x, y};
  return TRUE;
}

namespace {

// Bresenham from (x0, y0) to (x1, y1), the end point itself not drawn, calling plot for each
// point.
template <typename Plot>
void bresenham(int x0, int y0, int x1, int y1, Plot plotPoint) {
  int dx = std::abs(x1 - x0);
  int dy = -std::abs(y1 - y0);
  int stepX = x0 < x1 ? 1 : -1;
  int stepY = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (x0 != x1 || y0 != y1) {
    plotPoint(x0, y0);
    int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

// A line on a scaled target: a level or upright line is the rectangle its pen squares cover
// (mapped to device pixels, so it keeps its logical thickness); a slanted one is drawn at device
// resolution between the centres of its end pixels, with a square pen of the scaled width.
void scaledLine(DeviceContext& dc, int x0, int y0, int x1, int y1, int width, std::uint32_t pixel) {
  if (x0 == x1 && y0 == y1) return;
  int half = width / 2;
  if (x0 == x1 || y0 == y1) {
    // The points drawn run from (x0, y0) up to one short of (x1, y1).
    int lastX = x1 == x0 ? x0 : (x1 > x0 ? x1 - 1 : x1 + 1);
    int lastY = y1 == y0 ? y0 : (y1 > y0 ? y1 - 1 : y1 + 1);
    RECT covered{std::min(x0, lastX) - half, std::min(y0, lastY) - half,
                 std::max(x0, lastX) - half + width, std::max(y0, lastY) - half + width};
    fillRect(dc, covered, pixel);
    return;
  }
  const Surface& target = *dc.target;
  auto centre = [&](int x, int y) {
    RECT cell = toSurface(dc, RECT{x, y, x + 1, y + 1});
    return POINT{(cell.left + cell.right - 1) / 2, (cell.top + cell.bottom - 1) / 2};
  };
  POINT from = centre(x0, y0);
  POINT to = centre(x1, y1);
  int size = std::max(1, deviceCoordinate(width, target.scale));
  int before = size / 2;
  bresenham(from.x, from.y, to.x, to.y, [&](int x, int y) {
    fillDeviceRect(dc, RECT{x - before, y - before, x - before + size, y - before + size}, pixel);
  });
}

// Whether the centre of device pixel (x, y) lies in the rectangle `r` (device pixels) with its
// corners cut along quarter ellipses of radii rx, ry.
bool insideRoundRect(const RECT& r, double rx, double ry, int x, int y) {
  if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
  if (rx <= 0 || ry <= 0) return true;
  double px = x + 0.5;
  double py = y + 0.5;
  double dx = px < r.left + rx ? r.left + rx - px : (px > r.right - rx ? px - (r.right - rx) : 0);
  double dy = py < r.top + ry ? r.top + ry - py : (py > r.bottom - ry ? py - (r.bottom - ry) : 0);
  if (dx == 0 || dy == 0) return true;
  return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
}

// One row's pixels inside a convex shape: the run [left, right), found from the ends.
struct Run {
  int left = 0;
  int right = 0;
};

template <typename Inside>
Run runOfRow(const RECT& r, int y, Inside inside) {
  Run run{r.left, r.right};
  while (run.left < run.right && !inside(run.left, y)) ++run.left;
  while (run.right > run.left && !inside(run.right - 1, y)) --run.right;
  return run;
}

// RoundRect on a scaled target, at device resolution: the outline is the shape less the same
// shape drawn one logical pixel inside it (so it is as thick as at scale 1, and its curve is
// smooth), the inside is filled with the brush.
void scaledRoundRect(DeviceContext& dc, const RECT& logical, int ellipseWidth, int ellipseHeight,
                     const PenData* pen, const BrushData* brush) {
  const double scale = dc.target->scale;
  RECT outer = toSurface(dc, logical);
  double rx = std::min<double>(std::abs(ellipseWidth), logical.right - logical.left) * scale / 2.0;
  double ry = std::min<double>(std::abs(ellipseHeight), logical.bottom - logical.top) * scale / 2.0;
  int thickness = pen ? std::max(1, static_cast<int>(std::lround(scale))) : 0;
  RECT inner{outer.left + thickness, outer.top + thickness, outer.right - thickness,
             outer.bottom - thickness};
  double innerRx = rx > 0 ? std::max(0.0, rx - thickness) : 0;
  double innerRy = ry > 0 ? std::max(0.0, ry - thickness) : 0;
  auto insideOuter = [&](int x, int y) { return insideRoundRect(outer, rx, ry, x, y); };
  auto insideInner = [&](int x, int y) { return insideRoundRect(inner, innerRx, innerRy, x, y); };
  for (int y = outer.top; y < outer.bottom; ++y) {
    Run row = runOfRow(outer, y, insideOuter);
    if (row.left >= row.right) continue;
    Run in = thickness > 0 && y >= inner.top && y < inner.bottom ? runOfRow(inner, y, insideInner)
                                                                 : Run{row.left, row.right};
    if (thickness > 0 && (y < inner.top || y >= inner.bottom)) in = Run{row.right, row.right};
    if (in.left >= in.right) in = Run{row.right, row.right};
    if (pen) {
      const std::uint32_t border = pixelFromColor(pen->color);
      fillDeviceRect(dc, RECT{row.left, y, in.left, y + 1}, border);
      fillDeviceRect(dc, RECT{in.right, y, row.right, y + 1}, border);
    }
    if (brush && in.left < in.right)
      fillDeviceRect(dc, RECT{in.left, y, in.right, y + 1}, pixelFromColor(brush->color));
  }
}

}  // namespace

// Bresenham from the pen position to (x, y), the end point itself not drawn.

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return FALSE;
  int x0 = dc->penPosition.x;
  int y0 = dc->penPosition.y;
  dc->penPosition = POINT{x, y};
  const PenData* pen = drawingPen(*dc);
  if (!pen) return TRUE;
  std::uint32_t pixel = pixelFromColor(pen->color);
  if (dc->target->scale != 1.0) {
    scaledLine(*dc, x0, y0, x, y, pen->width, pixel);
    return TRUE;
  }
  bresenham(x0, y0, x, y, [&](int px, int py) { plotPen(*dc, px, py, pen->width, pixel); });
  return TRUE;
}

// The pen draws the border inside the rectangle, the brush fills what is left. Without a pen
// the filled rectangle is one pixel narrower and shorter, as on the real thing.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return FALSE;
  RECT r = normalized(left, top, right, bottom);
  const PenData* pen = drawingPen(*dc);
  const BrushData* brush = fillingBrush(dc->brush);
  if (!pen) {
    if (brush)
      fillRect(*dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, pixelFromColor(brush->color));
    return TRUE;
  }
  int w = pen->width;
  if (brush)
    fillRect(*dc, RECT{r.left + w, r.top + w, r.right - w, r.bottom - w},
             pixelFromColor(brush->color));
  std::uint32_t pixel = pixelFromColor(pen->color);
  fillRect(*dc, RECT{r.left, r.top, r.right, std::min(r.top + w, r.bottom)}, pixel);
  fillRect(*dc, RECT{r.left, std::max(r.bottom - w, r.top), r.right, r.bottom}, pixel);
  fillRect(*dc, RECT{r.left, r.top, std::min(r.left + w, r.right), r.bottom}, pixel);
  fillRect(*dc, RECT{std::max(r.right - w, r.left), r.top, r.right, r.bottom}, pixel);
  return TRUE;
}

// The shape is the rectangle with each corner cut along a quarter of an ellipse of
// ellipseWidth x ellipseHeight. Pixels of the shape with a 4-neighbour outside it are the
// border (drawn with the pen); the others are the inside (filled with the brush).
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return FALSE;
  RECT r = normalized(left, top, right, bottom);
  const PenData* pen = drawingPen(*dc);
  const BrushData* brush = fillingBrush(dc->brush);
  if (!pen) {
    r.right -= 1;
    r.bottom -= 1;
  }
  if (dc->target->scale != 1.0) {
    scaledRoundRect(*dc, r, ellipseWidth, ellipseHeight, pen, brush);
    return TRUE;
  }
  double rx = std::min<double>(std::abs(ellipseWidth), r.right - r.left) / 2.0;
  double ry = std::min<double>(std::abs(ellipseHeight), r.bottom - r.top) / 2.0;
  auto inside = [&](int x, int y) { return insideRoundRect(r, rx, ry, x, y); };
  auto runOf = [&](int y) { return runOfRow(r, y, inside); };
  auto fillRun = [&](int y, int from, int to, const std::uint32_t pixel) {
    if (from < to) fillRect(*dc, RECT{from, y, to, y + 1}, pixel);
  };
  Run above{};
  Run row = r.top < r.bottom ? runOf(r.top) : Run{};
  for (int y = r.top; y < r.bottom; ++y) {
    const Run below = y + 1 < r.bottom ? runOf(y + 1) : Run{};
    if (row.left < row.right) {
      // A pixel with a neighbour outside the shape is on the border, drawn with the pen.
      int innerLeft = std::max({row.left + 1, above.left, below.left});
      int innerRight = std::min({row.right - 1, above.right, below.right});
      if (innerLeft >= innerRight) innerLeft = innerRight = row.right;
      if (pen) {
        const std::uint32_t border = pixelFromColor(pen->color);
        fillRun(y, row.left, innerLeft, border);
        fillRun(y, innerRight, row.right, border);
        if (brush) fillRun(y, innerLeft, innerRight, pixelFromColor(brush->color));
      } else if (brush) {
        fillRun(y, row.left, row.right, pixelFromColor(brush->color));
      }
    }
    above = row;
    row = below;
  }
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
  DeviceContext* dc = findDeviceContext(hdc);
  const BrushData* brush = findGdiData<BrushData>(handle);
  if (!dc || !rect || !brush) return 0;
  if (!brush->hollow) fillRect(*dc, *rect, pixelFromColor(brush->color));
  return 1;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return FALSE;
  RECT r = normalized(x, y, x + width, y + height);
  switch (rop) {
    case WHITENESS: fillRect(*dc, r, 0xFFFFFF); return TRUE;
    case BLACKNESS: fillRect(*dc, r, 0x000000); return TRUE;
    case DSTINVERT: invertRect(*dc, r); return TRUE;
    case PATCOPY:
      if (const BrushData* brush = fillingBrush(dc->brush))
        fillRect(*dc, r, pixelFromColor(brush->color));
      return TRUE;
    default: return FALSE;
  }
}

// A logical pixel is set or read at the top-left device pixel of the ones it covers.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return CLR_INVALID;
  POINT at = toDevicePoint(*dc, x, y);
  if (!dc->clip.contains(at.x, at.y)) return CLR_INVALID;
  plot(*dc, x, y, pixelFromColor(color));
  return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return CLR_INVALID;
  POINT at = toDevicePoint(*dc, x, y);
  if (!dc->clip.contains(at.x, at.y)) return CLR_INVALID;
  return colorFromPixel(dc->target->at(at.x, at.y));
}
