// SHRecognizeGesture: the tap-and-hold. Waits in a message loop for the pen that went down to
// stay put for TAP_HOLD_MS (a timer, so virtual time on the headless device decides), to lift or
// to move away. A right-button press meanwhile (how the desktop delivers a right click) counts
// as the gesture at once.
#include <cstdlib>

#include "platform/shell/shell.h"
#include "platform/window/window.h"

namespace {

constexpr DWORD kLongDelayMs = 1000;

POINT screenPointOf(const MSG& msg) {
  if (!msg.hwnd || !IsWindow(msg.hwnd)) return msg.pt;
  POINT point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  ClientToScreen(msg.hwnd, &point);
  return point;
}

// Leaves the message that ended the wait for the window it was meant for.
void putBack(const MSG& msg) { PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam); }

enum class GestureEnd { Held, Released, Quit };

GestureEnd waitForHold(POINT down, DWORD delay) {
  UINT_PTR timer = SetTimer(nullptr, 0, delay, nullptr);
  DWORD start = GetTickCount();
  GestureEnd end = GestureEnd::Held;
  for (;;) {
    MSG msg;
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      end = GestureEnd::Quit;
      break;
    }
    if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == timer) break;
    if (msg.message == WM_RBUTTONDOWN) break;
    if (msg.message == WM_LBUTTONUP || msg.message == WM_LBUTTONDOWN ||
        msg.message == WM_RBUTTONUP) {
      putBack(msg);
      end = GestureEnd::Released;
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      POINT point = screenPointOf(msg);
      if (std::abs(point.x - down.x) > TAP_HOLD_SLOP ||
          std::abs(point.y - down.y) > TAP_HOLD_SLOP) {
        putBack(msg);
        end = GestureEnd::Released;
        break;
      }
      continue;  // a tremble of the pen
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (GetTickCount() - start >= delay) break;
  }
  KillTimer(nullptr, timer);
  return end;
}

}  // namespace

DWORD SHRecognizeGesture(SHRGINFO* info) {
  if (!info || !IsWindow(info->hwndClient)) return 0;
  POINT down = info->ptDown;
  ClientToScreen(info->hwndClient, &down);
  DWORD delay = (info->dwFlags & SHRG_LONGDELAY) ? kLongDelayMs : TAP_HOLD_MS;
  if (waitForHold(down, delay) != GestureEnd::Held) return 0;
  if (info->dwFlags & SHRG_RETURNCMD) return GN_CONTEXTMENU;
  HWND target = info->hwndClient;
  if ((info->dwFlags & SHRG_NOTIFYPARENT) && GetParent(target)) target = GetParent(target);
  return static_cast<DWORD>(SendMessageW(target, WM_CONTEXTMENU,
                                         reinterpret_cast<WPARAM>(info->hwndClient),
                                         MAKELPARAM(down.x, down.y)));
}
