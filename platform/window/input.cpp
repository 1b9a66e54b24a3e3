// Stylus and key input: queued as it arrives, routed when the program takes it.
#include <algorithm>
#include <cstring>

#include "platform/machine/backend.h"
#include "platform/machine/machine.h"
#include "platform/window/window_state.h"

namespace {

// The point moved into the screen widened by kPenMargin on every side.
POINT clampPenPoint(POINT point) {
  const Surface& screen = deviceScreen();
  return POINT{std::clamp<LONG>(point.x, -kPenMargin, screen.width - 1 + kPenMargin),
               std::clamp<LONG>(point.y, -kPenMargin, screen.height - 1 + kPenMargin)};
}

}  // namespace

void queueInput(InputKind kind, POINT point, WPARAM code) {
  WindowManager& wm = windowManager();
  bool pen = kind == InputKind::PenDown || kind == InputKind::PenMove || kind == InputKind::PenUp ||
             kind == InputKind::RightDown || kind == InputKind::RightUp ||
             kind == InputKind::MiddleDown || kind == InputKind::MiddleUp;
  if (pen) {
    // Every pen point comes in here (scripts, the desktop's pointer, tests), so client coordinates
    // and distances between points stay far from the integer limits from here on.
    point = clampPenPoint(point);
    wm.cursor = point;
    if (kind == InputKind::PenDown) wm.buttons |= MK_LBUTTON;
    if (kind == InputKind::PenUp) wm.buttons &= ~MK_LBUTTON;
    if (kind == InputKind::RightDown) wm.buttons |= MK_RBUTTON;
    if (kind == InputKind::RightUp) wm.buttons &= ~MK_RBUTTON;
    if (kind == InputKind::MiddleDown) wm.buttons |= MK_MBUTTON;
    if (kind == InputKind::MiddleUp) wm.buttons &= ~MK_MBUTTON;
    code = wm.buttons;
  } else if (kind == InputKind::Wheel) {
    // The wheel is turned where the pointer is.
    point = clampPenPoint(point);
    wm.cursor = point;
  }
  wm.input.push_back(InputEvent{kind, point, code, static_cast<DWORD>(deviceBackend().now()), {}});
}

void queueComposition(std::u16string_view text, int cursor) {
  WindowManager& wm = windowManager();
  InputEvent event{InputKind::Composition, wm.cursor, static_cast<WPARAM>(std::max(cursor, 0)),
                   static_cast<DWORD>(deviceBackend().now()), std::u16string(text)};
  wm.input.push_back(std::move(event));
}

namespace {

UINT penMessage(InputKind kind) {
  switch (kind) {
    case InputKind::PenDown: return WM_LBUTTONDOWN;
    case InputKind::PenUp: return WM_LBUTTONUP;
    case InputKind::RightDown: return WM_RBUTTONDOWN;
    case InputKind::RightUp: return WM_RBUTTONUP;
    case InputKind::MiddleDown: return WM_MBUTTONDOWN;
    case InputKind::MiddleUp: return WM_MBUTTONUP;
    default: return WM_MOUSEMOVE;
  }
}

HWND penTarget(POINT point) {
  HWND capture = windowManager().capture;
  return capture ? capture : windowAtPoint(point);
}

// Keys typed with Alt held, Alt itself and F10 are the system's keys (WM_SYSKEYDOWN/UP), which
// DefWindowProcW turns into the window's menu.
bool isSystemKey(const WindowManager& wm, WPARAM key) {
  return key == VK_MENU || key == VK_F10 || wm.keysDown[VK_MENU];
}

}  // namespace

HIMC ImmGetContext(HWND hwnd) {
  static char context;
  return findWindow(hwnd) ? reinterpret_cast<HIMC>(&context) : nullptr;
}

BOOL ImmReleaseContext(HWND, HIMC context) { return context ? TRUE : FALSE; }

LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bytes) {
  if (!context) return -1;
  const WindowManager& wm = windowManager();
  if (index == GCS_CURSORPOS) return wm.compositionCursor;
  if (index != GCS_COMPSTR) return -1;
  auto size = static_cast<DWORD>(wm.composition.size() * sizeof(char16_t));
  if (!buffer) return static_cast<LONG>(size);
  DWORD copied = std::min(size, bytes) / sizeof(char16_t) * sizeof(char16_t);
  std::memcpy(buffer, wm.composition.data(), copied);
  return static_cast<LONG>(copied);
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= 256) return 0;
  return windowManager().keysDown[virtualKey] ? static_cast<SHORT>(0x8000) : 0;
}

bool routeInput(const InputEvent& event, MSG* msg, bool remove) {
  WindowManager& wm = windowManager();
  switch (event.kind) {
    case InputKind::KeyDown:
    case InputKind::KeyUp:
    case InputKind::Char: {
      if (remove && event.kind != InputKind::Char && event.code < 256) {
        wm.keysDown[event.code] = event.kind == InputKind::KeyDown;
      }
      Window* focus = findWindow(wm.focus);
      if (!focus || hasDisabledAncestorOrSelf(*focus)) return false;
      bool system = event.kind != InputKind::Char && isSystemKey(wm, event.code);
      UINT message = event.kind == InputKind::KeyDown ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN)
                     : event.kind == InputKind::KeyUp ? (system ? WM_SYSKEYUP : WM_KEYUP)
                                                      : WM_CHAR;
      // Repeat count 1; a key going up has the previous-state and transition bits set; a key
      // typed with Alt held has the context bit (29) set.
      LPARAM lParam = event.kind == InputKind::KeyUp ? static_cast<LPARAM>(0xC0000001u) : 1;
      if (system && wm.keysDown[VK_MENU]) lParam |= static_cast<LPARAM>(0x20000000);
      *msg = MSG{wm.focus, message, event.code, lParam, event.time, wm.cursor};
      return true;
    }
    case InputKind::Composition: {
      Window* focus = findWindow(wm.focus);
      if (!focus || hasDisabledAncestorOrSelf(*focus)) return false;
      if (remove) {
        wm.composition = event.text;
        wm.compositionCursor = static_cast<int>(event.code);
      }
      *msg =
          MSG{wm.focus,   WM_IME_COMPOSITION, 0, static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS),
              event.time, wm.cursor};
      return true;
    }
    case InputKind::Wheel: {
      // The wheel turns the window under the pointer (or the capture's), whether or not it has
      // the focus; DefWindowProcW hands it on to the parent. A disabled window takes none.
      HWND target = penTarget(event.point);
      Window* window = findWindow(target);
      if (!window || hasDisabledAncestorOrSelf(*window)) return false;
      WPARAM wParam = MAKEWPARAM(static_cast<int>(wm.buttons), static_cast<int>(event.code));
      *msg = MSG{target,     WM_MOUSEWHEEL, wParam, MAKELPARAM(event.point.x, event.point.y),
                 event.time, event.point};
      return true;
    }
    default: break;
  }
  HWND target = penTarget(event.point);
  if (!target) return false;
  bool press = event.kind == InputKind::PenDown || event.kind == InputKind::RightDown ||
               event.kind == InputKind::MiddleDown;
  if (remove && press && !wm.capture) {
    HWND top = topLevelOf(target);
    Window* topWindow = findWindow(top);
    if (topWindow && wm.active != top && !(topWindow->exStyle & WS_EX_NOACTIVATE)) {
      activateWindow(top, WA_CLICKACTIVE, true);
      // Activation may have raised, moved or destroyed windows.
      target = penTarget(event.point);
      if (!target) return false;
    }
  }
  POINT client = event.point;
  ScreenToClient(target, &client);
  *msg = MSG{target,     penMessage(event.kind),
             event.code, MAKELPARAM(client.x, client.y),
             event.time, event.point};
  return true;
}
