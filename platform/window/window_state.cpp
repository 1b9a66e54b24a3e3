// The window manager's one record, window look-up and tree walks.
#include "platform/window/window_state.h"

#include "platform/gdi/surface_dc.h"

WindowManager& windowManager() {
  // Never destroyed: windows may be looked up while the process ends.
  static WindowManager* manager = new WindowManager;
  return *manager;
}

void resetWindowManager() {
  WindowManager& wm = windowManager();
  for (const WindowDC& dc : wm.dcs) releaseSurfaceDC(dc.hdc);
  std::uintptr_t nextHandle = wm.nextHandle;
  wm = WindowManager{};
  // Handles are never reused, not even across a reset, so a stale handle stays dead.
  wm.nextHandle = nextHandle;
}

Window* findWindow(HWND hwnd) {
  if (!hwnd) return nullptr;
  WindowManager& wm = windowManager();
  auto it = wm.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return it == wm.windows.end() ? nullptr : it->second.get();
}

HWND topLevelOf(HWND hwnd) {
  Window* window = findWindow(hwnd);
  while (window && window->parent) window = findWindow(window->parent);
  return window ? window->handle : nullptr;
}

bool isSameOrDescendant(HWND hwnd, HWND ancestor) {
  if (!ancestor) return false;
  for (Window* window = findWindow(hwnd); window; window = findWindow(window->parent)) {
    if (window->handle == ancestor) return true;
  }
  return false;
}

namespace {

void collectSubtree(HWND hwnd, std::vector<HWND>& out) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  out.push_back(hwnd);
  std::vector<HWND> children = window->children;
  for (HWND child : children) collectSubtree(child, out);
}

}  // namespace

std::vector<HWND> subtreeOf(HWND hwnd) {
  std::vector<HWND> out;
  collectSubtree(hwnd, out);
  return out;
}

bool hasDisabledAncestorOrSelf(const Window& window) {
  for (const Window* w = &window; w; w = findWindow(w->parent)) {
    if (w->style & WS_DISABLED) return true;
  }
  return false;
}
