// Showing, hiding, moving, sizing and stacking windows; rectangles, coordinates and the screen's
// metrics.
#include <algorithm>

#include "platform/machine/machine.h"
#include "platform/window/window_state.h"

namespace {

// Any other showing command shows the window without activating it.
bool activatesOnShow(int command) {
  return command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_RESTORE ||
         command == SW_SHOWMAXIMIZED;
}

// Only an enabled top-level window without WS_EX_NOACTIVATE can become active.
bool canActivate(const Window& window) {
  return !window.parent && !(window.style & WS_DISABLED) && !(window.exStyle & WS_EX_NOACTIVATE);
}

void setVisible(HWND hwnd, bool visible, bool redraw) {
  Window* window = findWindow(hwnd);
  // Nothing happens, and no exposure is computed, when the window is already in the requested
  // state.
  if (!window || ((window->style & WS_VISIBLE) != 0) == visible) return;
  LayoutSnapshot before = takeLayoutSnapshot();
  if (visible) {
    window->style |= WS_VISIBLE;
  } else {
    window->style &= ~WS_VISIBLE;
  }
  exposeChanges(before, redraw);
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  bool wasVisible = (window->style & WS_VISIBLE) != 0;
  // SW_MINIMIZE hides the window; every command other than these two shows it.
  bool show = command != SW_HIDE && command != SW_MINIMIZE;
  if (show != wasVisible) {
    // WM_SHOWWINDOW goes out before the style changes. setVisible looks the window up again in
    // case the handler destroyed it.
    SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    setVisible(hwnd, show, true);
  }
  // Handlers may have destroyed the window, so it is looked up again.
  window = findWindow(hwnd);
  if (!window) return wasVisible ? TRUE : FALSE;
  if (show && activatesOnShow(command) && canActivate(*window)) {
    activateWindow(hwnd, WA_ACTIVE, true);
  } else if (!show) {
    activateAnotherWindow(hwnd);
  }
  // The result is the previous visibility, not success.
  return wasVisible ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  bool redraw = !(flags & SWP_NOREDRAW);
  RECT old = window->rect;
  // Taken before any change so that one exposure covers the move, size, z-order and visibility
  // changes together.
  LayoutSnapshot before = takeLayoutSnapshot();
  if (!(flags & SWP_NOMOVE)) {
    // A move keeps the size by shifting right and bottom by the same distance. {10,10,60,40} moved
    // to x 20 becomes {20,10,70,40}.
    window->rect.right += x - window->rect.left;
    window->rect.bottom += y - window->rect.top;
    window->rect.left = x;
    window->rect.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    // Negative sizes count as zero.
    window->rect.right = window->rect.left + std::max(width, 0);
    window->rect.bottom = window->rect.top + std::max(height, 0);
  }
  if (!(flags & SWP_NOZORDER)) {
    // The topmost band exists only among top-level windows.
    if (!window->parent && insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
    if (!window->parent && insertAfter == HWND_NOTOPMOST) window->exStyle &= ~WS_EX_TOPMOST;
    placeInZOrder(*window, insertAfter);
  }
  if (flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) window->style &= ~WS_VISIBLE;
  exposeChanges(before, redraw);

  // Read before any message is sent, since handlers may destroy the window.
  RECT now = window->rect;
  if (now.left != old.left || now.top != old.top)
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(now.left, now.top));
  // IsWindow is checked because the WM_MOVE handler may have destroyed the window.
  if (IsWindow(hwnd) && (now.right - now.left != old.right - old.left ||
                         now.bottom - now.top != old.bottom - old.top)) {
    SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(now.right - now.left, now.bottom - now.top));
  }
  // The window is looked up again after the handlers ran.
  window = findWindow(hwnd);
  if (!window) return TRUE;
  if (flags & SWP_HIDEWINDOW) {
    activateAnotherWindow(hwnd);
  } else if (!(flags & SWP_NOACTIVATE) && (window->style & WS_VISIBLE) && canActivate(*window)) {
    activateWindow(hwnd, WA_ACTIVE, false);
  }
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // MoveWindow never changes the z-order or activation; repaint FALSE only skips invalidation.
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* window = findWindow(hwnd);
  if (!window || !rect) return FALSE;
  *rect = screenRectOf(*window);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* window = findWindow(hwnd);
  if (!window || !rect) return FALSE;
  *rect =
      RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* window = findWindow(hwnd);
  if (!window || !point) return FALSE;
  POINT origin = clientOriginOf(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* window = findWindow(hwnd);
  if (!window || !point) return FALSE;
  POINT origin = clientOriginOf(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID value, UINT) {
  // Only SPI_GETWORKAREA is answered; every other action fails.
  if (action != SPI_GETWORKAREA || !value) return FALSE;
  *static_cast<RECT*>(value) = deviceWorkArea();
  return TRUE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return deviceScreen().width;
    case SM_CYSCREEN: return deviceScreen().height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 13;
    default: return 0;
  }
}
