// Update regions, WM_PAINT, window device contexts and window regions.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/machine/machine.h"
#include "platform/window/window_state.h"

namespace {

// The client rectangle in client coordinates, from 0,0 to the window's width and height, because a
// window has no non-client area. A window at {10, 20, 110, 70} gives 0,0 to 100,50.
Region clientArea(const Window& window) {
  return Region::fromRect(0, 0, window.rect.right - window.rect.left,
                          window.rect.bottom - window.rect.top);
}

// What a DC of the window may draw into, screen coordinates.
Region drawableRegion(const Window& window) {
  // Empty while WM_SETREDRAW has turned painting off for the window or any ancestor, so a DC
  // handed out then draws nothing. Passing true leaves the window's own children out of the
  // region.
  return paintingEnabled(window) ? visibleRegionOf(window, true) : Region();
}

// The DC is recorded with its window and paint region so that refreshWindowDCs can recompute its
// clip after windows change. takeBackDC and releaseWindowDCs find it in the same list. A failed
// creation is not recorded and returns null.
HDC handOutDC(HWND hwnd, POINT origin, const Region& visible, std::optional<Region> paintRegion) {
  HDC hdc = createSurfaceDC(deviceScreen(), origin, visible);
  if (hdc) windowManager().dcs.push_back(WindowDC{hdc, hwnd, std::move(paintRegion)});
  return hdc;
}

// Returns false without releasing anything when the DC is not in the list, for example one already
// released. Only the first matching entry is dropped.
bool takeBackDC(HDC hdc) {
  std::vector<WindowDC>& dcs = windowManager().dcs;
  auto it =
      std::find_if(dcs.begin(), dcs.end(), [hdc](const WindowDC& dc) { return dc.hdc == hdc; });
  if (it == dcs.end()) return false;
  dcs.erase(it);
  releaseSurfaceDC(hdc);
  return true;
}

}  // namespace

// Walks up the parent chain, so redraw turned off on any ancestor disables painting of the whole
// subtree.
bool paintingEnabled(const Window& window) {
  for (const Window* w = &window; w; w = findWindow(w->parent)) {
    if (!w->redraw) return false;
  }
  return true;
}

void invalidateClientRegion(Window& window, const Region& clientRegion, bool erase) {
  // The added area is clipped to the client area, so the update region never reaches outside the
  // window.
  Region added = clientRegion.intersected(clientArea(window));
  // An area wholly outside the client area adds nothing and leaves the erase flag as it was.
  if (added.empty()) return;
  // The region only grows here. It shrinks only through ValidateRect, and BeginPaint empties it.
  window.update = window.update.united(added);
  if (erase) window.erasePending = true;
}

namespace {

// A depth-first search with the window before its children and children taken top first. A hidden
// window, or one with redraw off, cuts off its whole subtree. Ancestors need no check here because
// the recursion already passed them.
HWND searchNeedingPaint(HWND hwnd, HWND filter) {
  Window* window = findWindow(hwnd);
  if (!window || !(window->style & WS_VISIBLE) || !window->redraw) return nullptr;
  if (!window->update.empty() && messageMatches(hwnd, WM_PAINT, filter, 0, 0)) return hwnd;
  for (HWND child : window->children) {
    if (HWND found = searchNeedingPaint(child, filter)) return found;
  }
  return nullptr;
}

}  // namespace

// topLevel is ordered top first, so the highest top-level tree holding a window to paint wins.
HWND windowNeedingPaint(HWND filter) {
  for (HWND top : windowManager().topLevel) {
    if (HWND found = searchNeedingPaint(top, filter)) return found;
  }
  return nullptr;
}

void refreshWindowDCs() {
  for (const WindowDC& dc : windowManager().dcs) {
    // Screen DCs from GetDC(NULL) keep the region they were created with.
    if (!dc.hwnd) continue;
    Window* window = findWindow(dc.hwnd);
    // A DC whose window is gone gets an empty region and keeps its old origin.
    Region visible = window ? drawableRegion(*window) : Region();
    // A BeginPaint DC stays limited to the update region it took, whatever else becomes visible.
    if (dc.paintRegion) visible = visible.intersected(*dc.paintRegion);
    setSurfaceDCVisibleRegion(dc.hdc, visible);
    if (window) setSurfaceDCOrigin(dc.hdc, clientOriginOf(*window));
  }
}

void releaseWindowDCs(HWND hwnd) {
  std::vector<WindowDC>& dcs = windowManager().dcs;
  for (auto it = dcs.begin(); it != dcs.end();) {
    if (it->hwnd == hwnd) {
      releaseSurfaceDC(it->hdc);
      // erase returns the next element, so the walk goes on over the remaining entries.
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    // A null handle invalidates the whole client area of every window.
    for (auto& [value, window] : windowManager().windows)
      invalidateClientRegion(*window, clientArea(*window), erase);
    return TRUE;
  }
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  // The rectangle is in client coordinates; a null rectangle means the whole client area.
  invalidateClientRegion(*window, rect ? Region(*rect) : clientArea(*window), erase);
  return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  // A null region invalidates the whole client area.
  if (!region) return InvalidateRect(hwnd, nullptr, erase);
  const Region* value = regionOfHandle(region);
  // A handle that is not a region fails without invalidating anything.
  if (!value) return FALSE;
  invalidateClientRegion(*window, *value, erase);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  if (rect) {
    window->update = window->update.subtracted(Region(*rect));
  } else {
    window->update = Region();
  }
  // The pending erase is cleared only once nothing is left to paint. A partial validation keeps
  // it.
  if (window->update.empty()) window->erasePending = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  // The rectangle is written even when the region is empty; the return value tells whether
  // anything is pending. The erase argument is not used.
  if (rect) *rect = window->update.bounds();
  return window->update.empty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  // WM_PAINT is sent at once, and only when something is pending, the window shows and painting is
  // on. TRUE is returned either way.
  if (!window->update.empty() && effectivelyVisible(*window) && paintingEnabled(*window)) {
    SendMessageW(hwnd, WM_PAINT, 0, 0);
  }
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  Window* window = findWindow(hwnd);
  if (!window || !paint) return nullptr;
  Region update = window->update;
  bool erase = window->erasePending;
  // The update region and the erase flag are taken and cleared before WM_ERASEBKGND is sent.
  // Anything invalidated by that handler, or while painting, builds a new update region and brings
  // another WM_PAINT.
  window->update = Region();
  window->erasePending = false;

  POINT origin = clientOriginOf(*window);
  Region visible = drawableRegion(*window);
  // Client coordinates to screen coordinates. With the client origin at 30,40, an update of 0,0 to
  // 10,10 becomes 30,40 to 40,50.
  Region paintRegion = update.offset(origin.x, origin.y);
  Region clip = visible.intersected(paintRegion);
  *paint = PAINTSTRUCT{};
  // The unclipped paint region is stored with the DC, so the clip can be recomputed if windows
  // move before EndPaint.
  paint->hdc = handOutDC(hwnd, origin, clip, paintRegion);
  // Back to client coordinates. For a fully covered window the clip is empty.
  paint->rcPaint = clip.offset(-origin.x, -origin.y).bounds();
  if (erase && paint->hdc) {
    paint->fErase =
        SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
  }
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  // The handle argument is ignored; the DC alone identifies what to release.
  takeBackDC(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) {
    const Surface& screen = deviceScreen();
    // The whole screen with no window recorded, so refreshWindowDCs leaves this DC alone.
    return handOutDC(nullptr, POINT{0, 0}, Region::fromRect(0, 0, screen.width, screen.height),
                     std::nullopt);
  }
  Window* window = findWindow(hwnd);
  if (!window) return nullptr;
  // Clipped to what shows of the window, not to its update region.
  return handOutDC(hwnd, clientOriginOf(*window), drawableRegion(*window), std::nullopt);
}

// The same as GetDC, because the window has no non-client area.
HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

// The handle is ignored. The result is 1 when the DC was released and 0 when it was not known.
int ReleaseDC(HWND, HDC hdc) { return takeBackDC(hdc) ? 1 : 0; }

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  const Region* value = region ? regionOfHandle(region) : nullptr;
  // A handle that is not a region fails before anything changes.
  if (region && !value) return 0;
  // The snapshot must come before the shape changes so exposeChanges can compare.
  LayoutSnapshot before = takeLayoutSnapshot();
  if (value) {
    window->shape = *value;
    // The region's value is copied into the window before its handle is deleted.
    DeleteObject(region);
  } else {
    window->shape.reset();
  }
  // With redraw FALSE, only the DCs are brought up to date.
  exposeChanges(before, redraw != FALSE);
  return 1;
}
