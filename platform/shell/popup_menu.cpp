// TrackPopupMenuEx: a pop-up window with its own message loop. Pen and key input goes to the
// menu while it runs; every other message of the thread is dispatched as usual.
#include "platform/gdi/gdi.h"
#include "platform/shell/menu_style.h"
#include "platform/shell/menu_windows.h"
#include "platform/shell/shell.h"
#include "platform/system/errors.h"
#include "platform/window/window.h"

namespace {

// Lives on runPopupMenu's stack; the window keeps its address in GWL_USERDATA, and the window is
// destroyed before runPopupMenu returns.
struct PopupState {
  HMENU menu = nullptr;
  PopupLayout layout;
  RECT screenRect{};
  int highlighted = -1;
};

bool isPenMessage(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

bool isKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR;
}

// Converts the client-coordinate lParam to screen coordinates; a message with no live window uses
// msg.pt instead.
POINT screenPointOf(const MSG& msg) {
  if (!msg.hwnd || !IsWindow(msg.hwnd)) return msg.pt;
  POINT point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  ClientToScreen(msg.hwnd, &point);
  return point;
}

// The choosable item under a screen point, -1 for none.
int choosableItemAt(const PopupState& state, const MenuData& menu, POINT screen) {
  // The first item that contains the point decides the result: it returns -1 even when that item
  // is a separator or greyed.
  POINT local{screen.x - state.screenRect.left, screen.y - state.screenRect.top};
  for (std::size_t i = 0; i < state.layout.items.size() && i < menu.items.size(); ++i) {
    if (PtInRect(&state.layout.items[i], local))
      return isChoosable(menu.items[i]) ? static_cast<int>(i) : -1;
  }
  return -1;
}

// The next choosable item from `from` in direction `step`, wrapping; -1 when there is none.
int nextChoosable(const MenuData& menu, int from, int step) {
  int count = static_cast<int>(menu.items.size());
  if (count == 0) return -1;
  // With nothing highlighted, the first step lands on the first item (down) or the last item (up).
  int index = from < 0 ? (step > 0 ? -1 : count) : from;
  for (int tries = 0; tries < count; ++tries) {
    // Applying the modulo twice keeps the index non-negative: stepping -1 from 0 with 4 items
    // gives (-1%4+4)%4 = 3. The loop makes at most `count` tries, so a menu with no choosable item
    // returns -1.
    index = ((index + step) % count + count) % count;
    if (isChoosable(menu.items[index])) return index;
  }
  return -1;
}

void setHighlight(HWND window, PopupState& state, int index) {
  // Repaints only when the highlight actually changes.
  if (state.highlighted == index) return;
  state.highlighted = index;
  InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

LRESULT CALLBACK popupMenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    // The state can be null before SetWindowLongW runs, and the menu may already be gone; in
    // either case nothing is painted.
    auto* state = reinterpret_cast<PopupState*>(GetWindowLongW(hwnd, GWL_USERDATA));
    const MenuData* menu = state ? findMenuData(state->menu) : nullptr;
    if (menu) paintPopup(dc, *menu, state->layout, state->highlighted);
    EndPaint(hwnd, &paint);
    return 0;
  }
  // Skips erasing, because paintPopup fills the whole window itself.
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

UINT runPopupMenu(HMENU menu, UINT flags, int x, int y) {
  const MenuData* data = findMenuData(menu);
  if (!data) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return 0;
  }
  ensureShellClasses();
  PopupState state;
  state.menu = menu;
  state.layout = layoutPopup(*data);
  state.screenRect = placePopup(state.layout.width, state.layout.height, flags, x, y);
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupMenuClass, u"", WS_POPUP,
                                state.screenRect.left, state.screenRect.top, state.layout.width,
                                state.layout.height, nullptr, nullptr, nullptr, nullptr);
  if (!window) return 0;
  // From here until DestroyWindow, the window procedure reads this stack state.
  SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  SetCapture(window);

  // Records where the pen was when the menu opened, so that the lift of the press that opened it
  // does not choose an item.
  POINT opened{};
  GetCursorPos(&opened);
  bool penWentDownInMenu = false;  // a press since the menu opened
  bool penMoved = false;           // the pen that opened the menu has moved since
  bool dismissing = false;         // a press outside: the menu is gone, waiting for the pen to lift
  UINT chosen = 0;
  for (bool done = false; !done && IsWindow(window);) {
    MSG msg;
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      // Posts the WM_QUIT again so that the caller's own loop also ends.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Looks the menu up again after each message, because a dispatched message may have destroyed
    // it; in that case the loop ends with nothing chosen.
    data = findMenuData(menu);
    if (!data) break;
    if (isPenMessage(msg.message)) {
      POINT point = screenPointOf(msg);
      bool overMenu = PtInRect(&state.screenRect, point);
      switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
          if (dismissing) break;
          // A press outside hides the menu at once; the matching pen-up then ends the loop and is
          // consumed here rather than reaching the window below.
          if (!overMenu) {
            dismissing = true;
            ShowWindow(window, SW_HIDE);
            break;
          }
          penWentDownInMenu = true;
          setHighlight(window, state, choosableItemAt(state, *data, point));
          break;
        case WM_MOUSEMOVE:
          if (dismissing) break;
          if (point.x != opened.x || point.y != opened.y) penMoved = true;
          // The highlight follows the pen only while a button is held, and only after a press
          // inside the menu or real movement since the menu opened.
          if ((msg.wParam & (MK_LBUTTON | MK_RBUTTON)) && (penWentDownInMenu || penMoved)) {
            setHighlight(window, state, choosableItemAt(state, *data, point));
          }
          break;
        default:  // a pen-up
          if (dismissing) {
            done = true;
            break;
          }
          if (!penWentDownInMenu && !penMoved) break;  // the lift of the press that opened the menu
          // Lifting over a greyed item, a separator or outside the menu clears the highlight and
          // keeps the menu open.
          if (int item = choosableItemAt(state, *data, point); item >= 0) {
            chosen = data->items[item].id;
            done = true;
          } else {
            setHighlight(window, state, -1);
          }
          break;
      }
      continue;
    }
    if (isKeyMessage(msg.message)) {
      // Only key-downs act; key-ups and characters are swallowed while the menu runs.
      if (msg.message != WM_KEYDOWN || dismissing) continue;
      if (msg.wParam == VK_ESCAPE) {
        done = true;
      } else if (msg.wParam == VK_DOWN || msg.wParam == VK_UP) {
        setHighlight(window, state,
                     nextChoosable(*data, state.highlighted, msg.wParam == VK_DOWN ? 1 : -1));
      } else if (msg.wParam == VK_RETURN && state.highlighted >= 0) {
        chosen = data->items[state.highlighted].id;
        done = true;
      }
      continue;
    }
    // Every message that is neither a pen nor a key message is handled as usual, so the thread's
    // other windows keep working.
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // A dispatched message may already have destroyed the window.
  if (IsWindow(window)) {
    if (GetCapture() == window) ReleaseCapture();
    DestroyWindow(window);
  }
  return chosen;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
  // Checks the menu before anything is created, so an unknown handle returns FALSE rather than the
  // 0 that means dismissed.
  if (!findMenuData(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  UINT chosen = runPopupMenu(menu, flags, x, y);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen == 0) return FALSE;
  // With a null owner an item is still chosen and TRUE is returned, but nothing is posted.
  if (owner) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(chosen), 0), 0);
  return TRUE;
}

// The reserved value and the rectangle are not passed on.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
