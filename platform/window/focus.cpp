// Activation (the foreground window), keyboard focus, enabling and stylus capture.
#include "platform/machine/machine_state.h"
#include "platform/window/window_state.h"

namespace {

// A window can take activation only if it exists, is not the one leaving, is top-level, is not
// being destroyed, is visible and enabled, and is not marked WS_EX_NOACTIVATE.
bool canBeActive(HWND hwnd, HWND leaving) {
  Window* window = findWindow(hwnd);
  return window && hwnd != leaving && !window->parent && !window->destroying &&
         (window->style & WS_VISIBLE) && !(window->style & WS_DISABLED) &&
         !(window->exStyle & WS_EX_NOACTIVATE);
}

}  // namespace

void activateWindow(HWND hwnd, WORD how, bool raise) {
  WindowManager& wm = windowManager();
  // Activation always goes to the top-level window containing hwnd.
  hwnd = topLevelOf(hwnd);
  if (!hwnd) return;
  // The raise happens even when the window is already active; the snapshot is taken first so
  // exposeChanges gets the layout from before the raise.
  if (raise) {
    LayoutSnapshot before = takeLayoutSnapshot();
    raiseTopLevel(hwnd);
    exposeChanges(before);
  }
  if (wm.active == hwnd) return;
  HWND previous = wm.active;
  // The flag stops SetFocus, called from a WM_ACTIVATE handler, from starting another activation;
  // the old value is restored so nested calls unwind.
  bool wasActivating = wm.activating;
  wm.activating = true;
  wm.active = hwnd;
  // The increasing counter records activation order for GetLastActivePopup.
  if (Window* window = findWindow(hwnd)) window->lastActivated = ++wm.activations;
  if (IsWindow(previous))
    SendMessageW(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  // The deactivated window's handler may have activated another window or destroyed this one, so
  // WM_ACTIVATE is sent only while this one is still active and alive.
  if (wm.active == hwnd && IsWindow(hwnd)) {
    SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(previous));
  }
  wm.activating = wasActivating;
}

void activateAnotherWindow(HWND leaving) {
  WindowManager& wm = windowManager();
  // Nothing happens unless the leaving window is the active one.
  if (wm.active != leaving) return;
  HWND next = nullptr;
  // The leaving window's owner is preferred; otherwise the first eligible top-level window in
  // wm.topLevel order that is not inside the leaving one.
  if (Window* window = findWindow(leaving); window && canBeActive(window->owner, leaving))
    next = window->owner;
  for (std::size_t i = 0; !next && i < wm.topLevel.size(); ++i) {
    if (canBeActive(wm.topLevel[i], leaving) && !isSameOrDescendant(wm.topLevel[i], leaving))
      next = wm.topLevel[i];
  }
  if (next) {
    activateWindow(next, WA_ACTIVE, true);
    return;
  }
  // With no candidate, no window is active and the leaving one gets a deactivation naming no
  // successor.
  wm.active = nullptr;
  if (IsWindow(leaving)) SendMessageW(leaving, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
}

void dropInputFrom(HWND hwnd) {
  WindowManager& wm = windowManager();
  // Capture and focus held anywhere in hwnd's subtree are given up.
  if (wm.capture && isSameOrDescendant(wm.capture, hwnd)) ReleaseCapture();
  if (wm.focus && isSameOrDescendant(wm.focus, hwnd)) SetFocus(nullptr);
}

HWND GetLastActivePopup(HWND hwnd) {
  Window* owner = findWindow(hwnd);
  // A child window is its own answer; an unknown handle gives null.
  if (!owner || owner->parent) return owner ? hwnd : nullptr;
  HWND found = hwnd;
  std::uint64_t latest = owner->lastActivated;
  for (HWND candidate : windowManager().topLevel) {
    Window* window = findWindow(candidate);
    // A candidate must have been activated later than the best so far, so the most recently
    // activated one wins.
    if (!window || candidate == hwnd || window->lastActivated <= latest || window->destroying ||
        !(window->style & WS_VISIBLE) || (window->style & WS_DISABLED)) {
      continue;
    }
    HWND ownerOf = window->owner;
    // Walks the owner chain, so the candidate counts only if hwnd owns it directly or through
    // other windows. With hwnd activated at 3, its popup A at 5 and A's popup B at 7, B is
    // returned.
    while (ownerOf && ownerOf != hwnd) {
      Window* next = findWindow(ownerOf);
      ownerOf = next ? next->owner : nullptr;
    }
    if (!ownerOf) continue;
    found = candidate;
    latest = window->lastActivated;
  }
  return found;
}

BOOL SetForegroundWindow(HWND hwnd) {
  // The lowest bit set brings the window with the windows it owns and activates the one of them
  // that was active last, as a second start of a program does with the first copy's window.
  std::uintptr_t value = reinterpret_cast<std::uintptr_t>(hwnd);
  bool lastActivePopup = (value & 1) != 0;
  HWND top = topLevelOf(reinterpret_cast<HWND>(value & ~std::uintptr_t{1}));
  if (!top) {
    // A window of another copy: the request goes there, lowest bit and all.
    BOOL result = FALSE;
    RaiseForeignWindowHook foreign = machine().raiseForeignWindow;
    // Without a hook, or when the hook does not handle the request, the call fails.
    return foreign && foreign(hwnd, &result) ? result : FALSE;
  }
  HWND target = lastActivePopup ? GetLastActivePopup(top) : top;
  // The top-level window is raised first so the popup activated next lands above its owner.
  if (target != top) {
    LayoutSnapshot before = takeLayoutSnapshot();
    raiseTopLevel(top);
    exposeChanges(before);
  }
  activateWindow(target, WA_ACTIVE, true);
  return TRUE;
}

HWND GetForegroundWindow() { return windowManager().active; }

HWND SetActiveWindow(HWND hwnd) {
  HWND previous = windowManager().active;
  HWND top = topLevelOf(hwnd);
  // The previously active window is returned.
  if (!top) return nullptr;
  activateWindow(top, WA_ACTIVE, true);
  return previous;
}

HWND GetActiveWindow() { return windowManager().active; }

HWND SetFocus(HWND hwnd) {
  WindowManager& wm = windowManager();
  HWND previous = wm.focus;
  // A null hwnd removes the focus; the old window gets WM_KILLFOCUS naming no successor.
  if (!hwnd) {
    if (previous) {
      wm.focus = nullptr;
      if (IsWindow(previous)) SendMessageW(previous, WM_KILLFOCUS, 0, 0);
    }
    return previous;
  }
  Window* window = findWindow(hwnd);
  // A window that is disabled, or inside a disabled one, cannot take focus and null is returned.
  if (!window || hasDisabledAncestorOrSelf(*window)) return nullptr;
  HWND top = topLevelOf(hwnd);
  // Focusing a window in an inactive top-level window activates that one first, unless an
  // activation is already under way; its WM_ACTIVATE handling may move the focus or destroy hwnd.
  if (!wm.activating && wm.active != top && canBeActive(top, nullptr)) {
    activateWindow(top, WA_ACTIVE, true);
    if (!IsWindow(hwnd)) return previous;
  }
  // Read again after activation, which may have changed the focus.
  HWND losing = wm.focus;
  if (losing == hwnd) return previous;
  if (IsWindow(losing)) SendMessageW(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may destroy hwnd; the focus is then left as it was.
  if (!IsWindow(hwnd)) return previous;
  wm.focus = hwnd;
  SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(IsWindow(losing) ? losing : nullptr), 0);
  return previous;
}

HWND GetFocus() { return windowManager().focus; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  bool wasDisabled = (window->style & WS_DISABLED) != 0;
  // An unchanged state sends nothing; the result is nonzero exactly when the window was disabled
  // before.
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  if (enable) {
    window->style &= ~WS_DISABLED;
  } else {
    window->style |= WS_DISABLED;
    // Disabling drops capture and focus inside the window before WM_ENABLE is sent.
    dropInputFrom(hwnd);
  }
  SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

HWND SetCapture(HWND hwnd) {
  WindowManager& wm = windowManager();
  HWND previous = wm.capture;
  // A handle that is not a window leaves the capture as it is.
  if (!IsWindow(hwnd)) return previous;
  wm.capture = hwnd;
  // The window losing capture is told which window took it.
  if (previous && previous != hwnd && IsWindow(previous)) {
    SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  return previous;
}

BOOL ReleaseCapture() {
  WindowManager& wm = windowManager();
  HWND previous = wm.capture;
  wm.capture = nullptr;
  // This always succeeds, even with no capture.
  if (previous && IsWindow(previous)) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return windowManager().capture; }

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = windowManager().cursor;
  return TRUE;
}
