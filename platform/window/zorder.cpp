// Geometry, z-order, visible regions, hit-testing and exposure after windows change.
#include <algorithm>

#include "platform/machine/screen.h"
#include "platform/window/window_state.h"

// A window's rect is relative to its parent's top-left, so each ancestor's left and top are added
// in turn. For example, a child at {5, 5, 25, 15} in a top-level window at {10, 20, ...} gives
// {15, 25, 35, 35}.
RECT screenRectOf(const Window& window) {
  RECT r = window.rect;
  for (const Window* p = findWindow(window.parent); p; p = findWindow(p->parent)) {
    r.left += p->rect.left;
    r.right += p->rect.left;
    r.top += p->rect.top;
    r.bottom += p->rect.top;
  }
  return r;
}

POINT clientOriginOf(const Window& window) {
  RECT r = screenRectOf(window);
  return POINT{r.left, r.top};
}

// Returns the live list, the parent's children or topLevel, which callers change in place.
std::vector<HWND>& siblingsOf(const Window& window) {
  if (Window* parent = findWindow(window.parent)) return parent->children;
  return windowManager().topLevel;
}

namespace {

bool isTopmost(HWND hwnd) {
  Window* w = findWindow(hwnd);
  return w && !w->parent && (w->exStyle & WS_EX_TOPMOST);
}

// Where the band of `window` starts and ends in its sibling list (top-level windows only have
// bands; children are one band).
std::pair<std::size_t, std::size_t> bandOf(const Window& window, const std::vector<HWND>& list) {
  // Children form a single band. Among top-level windows, the topmost ones are kept at the front:
  // [T1, T2, N1] gives a firstNormal of 2, a topmost band of {0, 2} and a normal band of {2, 3}.
  if (window.parent) return {0, list.size()};
  std::size_t firstNormal = 0;
  while (firstNormal < list.size() && isTopmost(list[firstNormal])) ++firstNormal;
  if (window.exStyle & WS_EX_TOPMOST) return {0, firstNormal};
  return {firstNormal, list.size()};
}

}  // namespace

void removeFromZOrder(Window& window) {
  std::vector<HWND>& list = siblingsOf(window);
  list.erase(std::remove(list.begin(), list.end(), window.handle), list.end());
}

void placeInZOrder(Window& window, HWND insertAfter) {
  removeFromZOrder(window);
  std::vector<HWND>& list = siblingsOf(window);
  // The band is worked out after removal, so its indexes count the list without this window.
  auto [bandStart, bandEnd] = bandOf(window, list);
  std::size_t at = bandStart;
  // HWND_TOP, HWND_TOPMOST and HWND_NOTOPMOST all go to the top of the band the window's own
  // exStyle picks. HWND_BOTTOM goes to the band's end. Any other handle means just after it,
  // clamped into the band; a handle not in the list means the band's top.
  if (insertAfter == HWND_BOTTOM) {
    at = bandEnd;
  } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
             insertAfter != HWND_NOTOPMOST) {
    auto it = std::find(list.begin(), list.end(), insertAfter);
    if (it != list.end())
      at = std::clamp<std::size_t>(static_cast<std::size_t>(it - list.begin()) + 1, bandStart,
                                   bandEnd);
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), window.handle);
}

void raiseTopLevel(HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (!window || window->parent) return;
  placeInZOrder(*window, HWND_TOP);
  // The windows it owns come along above it, in their order (raised from the bottom up).
  std::vector<HWND> owned;
  const std::vector<HWND>& list = windowManager().topLevel;
  // Owned windows are collected bottom-up and each is raised to the top, so their order is kept.
  // With A above B, B is raised, then A, giving A, B, owner. The recursion brings along the
  // windows they own too.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Window* w = findWindow(*it);
    if (w && w->owner == hwnd) owned.push_back(*it);
  }
  for (HWND o : owned) raiseTopLevel(o);
}

bool effectivelyVisible(const Window& window) {
  // A window counts as visible only if it and every ancestor have WS_VISIBLE.
  for (const Window* w = &window; w; w = findWindow(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return false;
  }
  return true;
}

namespace {

// The window's own shape on the screen: its rectangle, cut to its window region.
Region shapeOnScreen(const Window& window) {
  RECT r = screenRectOf(window);
  Region shape(r);
  // The region is in window coordinates, so it is moved to the rectangle's screen position before
  // cutting.
  if (window.shape) shape = shape.intersected(window.shape->offset(r.left, r.top));
  return shape;
}

// Whether the window hides what lies beneath it when painting. One whose drawing is switched off
// (WM_SETREDRAW) does not: it is passed over, so its parent and the siblings below paint its area.
bool coversOthers(const Window& window) { return (window.style & WS_VISIBLE) && window.redraw; }

Region siblingsAbove(const Window& window) {
  Region covered;
  // Siblings earlier in the list are above the window, so the scan stops when it reaches the
  // window itself.
  for (HWND s : siblingsOf(window)) {
    if (s == window.handle) break;
    Window* sibling = findWindow(s);
    if (sibling && coversOthers(*sibling)) covered = covered.united(shapeOnScreen(*sibling));
  }
  return covered;
}

bool shapeContains(const Window& window, POINT p) {
  RECT r = screenRectOf(window);
  // Right and bottom are exclusive, so a point on the rectangle's right edge misses.
  if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return false;
  return !window.shape || window.shape->contains(p.x - r.left, p.y - r.top);
}

HWND descendToPoint(const Window& window, POINT p) {
  for (HWND c : window.children) {
    Window* child = findWindow(c);
    // Children are tried from the top of the z-order. Hidden or disabled ones are passed over, so
    // a point on a disabled child goes to the window beneath.
    if (!child || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED)) continue;
    if (shapeContains(*child, p)) return descendToPoint(*child, p);
  }
  return window.handle;
}

}  // namespace

Region visibleRegionOf(const Window& window, bool withoutChildren) {
  if (!effectivelyVisible(window)) return Region();
  // Begins with the window's own shape. At each level it removes the siblings above and clips to
  // the parent's shape, then clips to the screen's window area.
  Region visible = shapeOnScreen(window);
  const Window* current = &window;
  while (true) {
    visible = visible.subtracted(siblingsAbove(*current));
    Window* parent = findWindow(current->parent);
    if (!parent) break;
    visible = visible.intersected(shapeOnScreen(*parent));
    current = parent;
  }
  visible = visible.intersected(screenWindowArea());
  if (withoutChildren) {
    for (HWND c : window.children) {
      Window* child = findWindow(c);
      if (child && coversOthers(*child)) visible = visible.subtracted(shapeOnScreen(*child));
    }
  }
  return visible;
}

HWND windowAtPoint(POINT p) {
  if (!screenWindowArea().contains(p.x, p.y)) return nullptr;
  for (HWND t : windowManager().topLevel) {
    Window* top = findWindow(t);
    if (!top || !(top->style & WS_VISIBLE) || !shapeContains(*top, p)) continue;
    // A disabled top-level window takes the point itself, and null is returned rather than
    // anything below it.
    if (top->style & WS_DISABLED) return nullptr;
    return descendToPoint(*top, p);
  }
  return nullptr;
}

HWND WindowFromPoint(POINT point) { return windowAtPoint(point); }

LayoutSnapshot takeLayoutSnapshot() {
  LayoutSnapshot snapshot;
  Region covered;
  for (auto& [value, window] : windowManager().windows) {
    // Records each window's screen rectangle and its visible region without children. The desktop
    // is what no visible, drawing top-level window covers.
    snapshot.windows[window->handle] = {screenRectOf(*window), visibleRegionOf(*window, true)};
    if (!window->parent && coversOthers(*window)) covered = covered.united(shapeOnScreen(*window));
  }
  snapshot.desktop = screenWindowArea().subtracted(covered);
  return snapshot;
}

void exposeChanges(const LayoutSnapshot& before, bool invalidate) {
  if (invalidate) {
    LayoutSnapshot after = takeLayoutSnapshot();
    for (auto& [hwnd, now] : after.windows) {
      Window* window = findWindow(hwnd);
      // Windows with nothing visible now are skipped.
      if (!window || now.second.empty()) continue;
      auto old = before.windows.find(hwnd);
      const RECT& r = now.first;
      // A window that is new or has moved or resized is invalidated in full. Otherwise only the
      // newly visible part is, moved into window coordinates.
      if (old == before.windows.end() || !(old->second.first == r)) {
        invalidateClientRegion(*window, Region::fromRect(0, 0, r.right - r.left, r.bottom - r.top),
                               true);
      } else {
        Region exposed = now.second.subtracted(old->second.second);
        if (!exposed.empty())
          invalidateClientRegion(*window, exposed.offset(-r.left, -r.top), true);
      }
    }
    fillDesktop(after.desktop.subtracted(before.desktop));
  }
  // Window DCs are refreshed even when invalidate is false.
  refreshWindowDCs();
}
