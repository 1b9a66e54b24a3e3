// A set of pixels made of rectangles: the value behind an HRGN and what clipping, visible regions
// and window regions are computed with.
//
// The rectangles are kept in one canonical form: cut into horizontal bands (top to bottom), each
// band a row of disjoint rectangles (left to right) of the band's height, neighbouring bands with
// the same columns merged. So two regions covering the same pixels compare equal, and a region
// that is a rectangle holds exactly one.
#pragma once

#include <vector>

#include "platform/win_types.h"

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& rect);

  static Region fromRect(int left, int top, int right, int bottom);

  bool empty() const { return rects_.empty(); }
  bool isRectangle() const { return rects_.size() == 1; }
  const std::vector<RECT>& rects() const { return rects_; }
  // Smallest rectangle holding every pixel; all zero when empty.
  RECT bounds() const;
  bool contains(int x, int y) const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int type() const;

  Region united(const Region& other) const;
  Region intersected(const Region& other) const;
  Region subtracted(const Region& other) const;
  Region xored(const Region& other) const;
  Region offset(int dx, int dy) const;
  // The region at a device scale of at least 1: each edge mapped by deviceCoordinate, so the
  // canonical form is kept (a mapped edge stays strictly after the edge before it).
  Region scaled(double scale) const;

  friend bool operator==(const Region& a, const Region& b);

 private:
  std::vector<RECT> rects_;
};

bool operator==(const RECT& a, const RECT& b);
bool rectEmpty(const RECT& r);
RECT intersectRects(const RECT& a, const RECT& b);

// The region an HRGN holds, null for a handle that is not a live region. The window manager
// reads window regions this way; the pointer is valid until the handle is deleted.
const Region* regionOfHandle(HRGN region);
// A new region handle holding the value (counted as a live GDI object).
HRGN createRegionHandle(const Region& value);
