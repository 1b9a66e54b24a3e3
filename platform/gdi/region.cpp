/*
 * Computes Region's set operations on its canonical banded rectangle list. United, intersected,
 * subtracted and xored all go through combine, which cuts the plane into horizontal bands at every
 * distinct top and bottom edge of both inputs. In each band it finds the columns each input
 * covers, keeps the pieces where a predicate on (inA, inB) holds, and extends the band above when
 * the columns match. The result is canonical again, so operator== can compare rectangle lists
 * directly. offset and scaled move each edge in place instead of rebuilding the list.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <functional>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Zero or negative width or height covers no pixels, e.g. {5, 5, 5, 9}.
bool rectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT intersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Disjoint or merely touching rectangles give the all-zero rectangle, so callers see one form of
  // empty.
  if (rectEmpty(r)) return RECT{0, 0, 0, 0};
  return r;
}

Region::Region(const RECT& rect) {
  // An empty rectangle leaves rects_ empty, so type() reports NULLREGION rather than SIMPLEREGION.
  if (!rectEmpty(rect)) rects_.push_back(rect);
}

Region Region::fromRect(int left, int top, int right, int bottom) {
  return Region(RECT{left, top, right, bottom});
}

RECT Region::bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  // Starting from a real rectangle, not zero, keeps a region far from the origin from stretching
  // to (0, 0).
  RECT b = rects_.front();
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::contains(int x, int y) const {
  for (const RECT& r : rects_) {
    // Right and bottom edges are exclusive, matching PtInRect.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

int Region::type() const {
  if (rects_.empty()) return NULLREGION;
  // In canonical form a single rectangle is exactly a rectangular region.
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

struct Span {
  LONG left;
  LONG right;
};

// The columns a canonical region covers within the band [top, bottom), which lies inside one of
// its bands or outside it.
std::vector<Span> spansInBand(const std::vector<RECT>& rects, LONG top, LONG bottom) {
  std::vector<Span> spans;
  for (const RECT& r : rects) {
    // The band lies between consecutive edges of both inputs, so a rectangle either spans the
    // whole band or misses it. Testing containment is enough.
    if (r.top <= top && r.bottom >= bottom) spans.push_back(Span{r.left, r.right});
  }
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.left < b.left; });
  return spans;
}

bool covered(const std::vector<Span>& spans, LONG x) {
  for (const Span& s : spans) {
    if (x >= s.left && x < s.right) return true;
  }
  return false;
}

// Sweeps both regions band by band and keeps the pixels for which keep(inA, inB) holds.
std::vector<RECT> combine(const std::vector<RECT>& a, const std::vector<RECT>& b,
                          const std::function<bool(bool, bool)>& keep) {
  std::vector<LONG> ys;
  for (const auto* rects : {&a, &b}) {
    for (const RECT& r : *rects) {
      ys.push_back(r.top);
      ys.push_back(r.bottom);
    }
  }
  std::sort(ys.begin(), ys.end());
  // Dropping duplicate edges keeps zero-height bands out of the sweep.
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  std::vector<RECT> out;
  std::size_t previousBandStart = 0;
  std::size_t previousBandEnd = 0;
  // Two empty inputs give no edges, the loop never runs, and the result is empty.
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    LONG top = ys[i];
    LONG bottom = ys[i + 1];
    std::vector<Span> spansA = spansInBand(a, top, bottom);
    std::vector<Span> spansB = spansInBand(b, top, bottom);
    std::vector<LONG> xs;
    for (const Span& s : spansA) xs.insert(xs.end(), {s.left, s.right});
    for (const Span& s : spansB) xs.insert(xs.end(), {s.left, s.right});
    std::sort(xs.begin(), xs.end());
    // Coverage cannot change between consecutive xs, so each piece [xs[j], xs[j+1]) is judged by
    // its left edge.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    std::vector<Span> band;
    for (std::size_t j = 0; j + 1 < xs.size(); ++j) {
      if (!keep(covered(spansA, xs[j]), covered(spansB, xs[j]))) continue;
      // Touching kept pieces are joined so that spans in a band never touch. For example, A on [0,
      // 5) and B on [5, 10) unite to one span [0, 10).
      if (!band.empty() && band.back().right == xs[j]) {
        band.back().right = xs[j + 1];
      } else {
        band.push_back(Span{xs[j], xs[j + 1]});
      }
    }
    // A skipped band leaves a gap, so the next band's top differs from the previous bottom and no
    // merge happens across it.
    if (band.empty()) continue;

    // Extend the previous band downwards when it touches this one and has the same columns.
    bool merged = false;
    // Example: uniting {0, 0, 10, 5} with {0, 5, 10, 10} gives two bands, both spanning [0, 10).
    // They merge into the single rectangle {0, 0, 10, 10}.
    if (previousBandEnd > previousBandStart && out[previousBandStart].bottom == top &&
        previousBandEnd - previousBandStart == band.size()) {
      merged = true;
      for (std::size_t k = 0; k < band.size(); ++k) {
        const RECT& r = out[previousBandStart + k];
        if (r.left != band[k].left || r.right != band[k].right) {
          merged = false;
          break;
        }
      }
    }
    if (merged) {
      for (std::size_t k = previousBandStart; k < previousBandEnd; ++k) out[k].bottom = bottom;
    } else {
      // Records where this band's rectangles start and end in out so the next band can test
      // against them.
      previousBandStart = out.size();
      for (const Span& s : band) out.push_back(RECT{s.left, top, s.right, bottom});
      previousBandEnd = out.size();
    }
  }
  return out;
}

}  // namespace

Region Region::united(const Region& other) const {
  Region r;
  r.rects_ = combine(rects_, other.rects_, [](bool a, bool b) { return a || b; });
  return r;
}

Region Region::intersected(const Region& other) const {
  Region r;
  r.rects_ = combine(rects_, other.rects_, [](bool a, bool b) { return a && b; });
  return r;
}

Region Region::subtracted(const Region& other) const {
  Region r;
  r.rects_ = combine(rects_, other.rects_, [](bool a, bool b) { return a && !b; });
  return r;
}

Region Region::xored(const Region& other) const {
  Region r;
  // Keeps pixels in exactly one of the two regions.
  r.rects_ = combine(rects_, other.rects_, [](bool a, bool b) { return a != b; });
  return r;
}

Region Region::offset(int dx, int dy) const {
  Region r = *this;
  // Shifting every edge by the same amount keeps bands and their order, so the result stays
  // canonical.
  for (RECT& rect : r.rects_) {
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
  }
  return r;
}

Region Region::scaled(double scale) const {
  // At scale 1 each edge would map to itself.
  if (scale == 1.0) return *this;
  Region r = *this;
  for (RECT& rect : r.rects_) {
    rect.left = deviceCoordinate(rect.left, scale);
    rect.right = deviceCoordinate(rect.right, scale);
    rect.top = deviceCoordinate(rect.top, scale);
    rect.bottom = deviceCoordinate(rect.bottom, scale);
  }
  return r;
}

// With the canonical form, equal pixel sets give equal rectangle lists.
bool operator==(const Region& a, const Region& b) { return a.rects_ == b.rects_; }
