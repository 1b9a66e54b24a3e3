// The message queue: sending, posting, getting, peeking, translating and dispatching messages,
// and the default window procedure.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/machine/backend.h"
#include "platform/machine/machine_state.h"
#include "platform/machine/screen.h"
#include "platform/window/window_state.h"

namespace {

// Stamps the message with the current tick count and the last known pointer position.
MSG messageOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, GetTickCount(), windowManager().cursor};
}

}  // namespace

bool messageMatches(HWND hwnd, UINT message, HWND filter, UINT filterMin, UINT filterMax) {
  // A filter window matches itself and its child windows; with both bounds 0 every message number
  // passes.
  if (filter && hwnd != filter && !IsChild(filter, hwnd)) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

void purgePostedMessages(HWND hwnd) {
  std::deque<MSG>& posted = windowManager().posted;
  posted.erase(
      std::remove_if(posted.begin(), posted.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
      posted.end());
}

// Mirrors the sources takeMessage draws from, with timers counting only once due.
bool anythingWaiting() {
  WindowManager& wm = windowManager();
  if (!wm.posted.empty() || wm.quitPosted || !wm.input.empty() || windowNeedingPaint(nullptr))
    return true;
  std::optional<std::uint64_t> due = nextTimerDue(nullptr);
  return due && *due <= deviceBackend().now();
}

bool takeMessage(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  WindowManager& wm = windowManager();
  // Posted messages come first, oldest first; the first matching one is taken, and earlier
  // non-matching ones stay in place.
  for (auto it = wm.posted.begin(); it != wm.posted.end(); ++it) {
    if (!messageMatches(it->hwnd, it->message, filter, filterMin, filterMax)) continue;
    *msg = *it;
    if (remove) wm.posted.erase(it);
    return true;
  }
  // WM_QUIT is a flag, not a queued message, so it follows all posted messages and precedes input;
  // the window filter is not applied to it.
  if (wm.quitPosted && messageMatches(nullptr, WM_QUIT, nullptr, filterMin, filterMax)) {
    *msg = messageOf(nullptr, WM_QUIT, static_cast<WPARAM>(wm.quitCode), 0);
    if (remove) wm.quitPosted = false;
    return true;
  }
  while (!wm.input.empty()) {
    // Taken off before routing: activation on a pen-down sends messages, whose handlers may
    // look at the queue again.
    InputEvent event = wm.input.front();
    if (remove) wm.input.pop_front();
    MSG routed{};
    // An event no window can take is dropped, whether or not removing.
    if (!routeInput(event, &routed, remove)) {
      if (!remove) wm.input.pop_front();
      continue;
    }
    if (!messageMatches(routed.hwnd, routed.message, filter, filterMin, filterMax)) {
      // A routed event that fails the filter is put back at the front, so input order is kept;
      // painting and timers are still looked at.
      if (remove) wm.input.push_front(event);
      break;
    }
    *msg = routed;
    return true;
  }
  // Painting is not taken off the queue here; the window keeps coming back while
  // windowNeedingPaint reports it.
  if (HWND hwnd = windowNeedingPaint(filter);
      hwnd && messageMatches(hwnd, WM_PAINT, filter, filterMin, filterMax)) {
    *msg = messageOf(hwnd, WM_PAINT, 0, 0);
    return true;
  }
  // Timers are looked at last.
  return takeDueTimer(msg, filter, filterMin, filterMax, remove);
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = findWindow(hwnd);
  // WM_COPYDATA to a handle that is no window here goes to the machine's hook, which fills in the
  // result.
  if (!window && message == WM_COPYDATA && machine().sendForeignData) {
    LRESULT result = 0;
    machine().sendForeignData(hwnd, reinterpret_cast<const COPYDATASTRUCT*>(lParam), &result);
    return result;
  }
  if (!window || !window->proc) return 0;
  WNDPROC proc = window->proc;
  // The procedure runs at once, on the caller's stack; unknown windows and windows without a
  // procedure give 0.
  return proc(hwnd, message, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null hwnd queues a message for no window; an unknown non-null handle is refused.
  if (hwnd && !findWindow(hwnd)) return FALSE;
  windowManager().posted.push_back(messageOf(hwnd, message, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  WindowManager& wm = windowManager();
  // Only one quit is pending; a second call overwrites the exit code.
  wm.quitPosted = true;
  wm.quitCode = exitCode;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  // -1 signals the bad argument; FALSE is returned only for WM_QUIT.
  if (!msg) return -1;
  for (;;) {
    if (takeMessage(msg, hwnd, filterMin, filterMax, true))
      return msg->message == WM_QUIT ? FALSE : TRUE;
    deviceIdle();
    // The idle pass may queue messages (serving another copy's raise request activates a
    // window): they are taken before the wait, not when it ends for another reason.
    if (takeMessage(msg, hwnd, filterMin, filterMax, true))
      return msg->message == WM_QUIT ? FALSE : TRUE;
    // Sleeps until input arrives or the next timer for this filter is due; a failed wait reports
    // the end of input, then the loop tries again.
    if (!deviceBackend().waitForInput(nextTimerDue(hwnd).value_or(kNoDeadline))) deviceInputEnded();
  }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  // Only PM_REMOVE is looked at among removeFlags.
  bool remove = (removeFlags & PM_REMOVE) != 0;
  if (takeMessage(msg, hwnd, filterMin, filterMax, remove)) return TRUE;
  // Unlike GetMessageW this never waits: one idle pass and a poll, then a single retry.
  deviceIdle();
  deviceBackend().pollInput();
  return takeMessage(msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

namespace {

// The character a key types (no shift state: letters come out lower case), 0 for none.
WCHAR characterOfKey(WPARAM key) {
  if (key >= 'A' && key <= 'Z') return static_cast<WCHAR>(key - 'A' + 'a');
  if (key >= '0' && key <= '9') return static_cast<WCHAR>(key);
  switch (key) {
    case VK_SPACE: return u' ';
    case VK_RETURN: return u'\r';
    case VK_BACK: return 0x08;
    case VK_TAB: return u'\t';
    case VK_ESCAPE: return 0x1B;
    default: return 0;
  }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  // Only WM_KEYDOWN is translated; system keys (WM_SYSKEYDOWN) make no character.
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  WCHAR c = characterOfKey(msg->wParam);
  if (!c) return FALSE;
  // The WM_CHAR is posted, so it is taken before any further input, and it keeps the key's lParam.
  windowManager().posted.push_back(messageOf(msg->hwnd, WM_CHAR, c, msg->lParam));
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  // A WM_TIMER with a callback in lParam calls that callback, with the tick count, instead of the
  // window procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR) { return nullptr; }

// No accelerators exist, so every message goes on to translation and dispatch.
int TranslateAcceleratorW(HWND, HACCEL, LPMSG) { return 0; }

namespace {

// hbrBackground may also be a system colour index + 1.
COLORREF systemColor(std::uintptr_t index) {
  constexpr std::uintptr_t kColorBtnFace = 15;
  // Any index other than kColorBtnFace gives white.
  return index == kColorBtnFace ? RGB(192, 192, 192) : RGB(255, 255, 255);
}

LRESULT eraseBackground(HWND hwnd, HDC hdc) {
  Window* window = findWindow(hwnd);
  if (!window || !window->windowClass->background) return 0;
  HBRUSH brush = window->windowClass->background;
  std::uintptr_t value = reinterpret_cast<std::uintptr_t>(brush);
  HBRUSH temporary = nullptr;
  // Values up to 31 are a system colour index + 1: 16 gives index 15, light grey. The temporary
  // brush is deleted after use.
  if (value <= 31) brush = temporary = CreateSolidBrush(systemColor(value - 1));
  // Client coordinates come from the window rectangle's size, with the origin at 0, 0.
  RECT client{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  FillRect(hdc, &client, brush);
  if (temporary) DeleteObject(temporary);
  // Nonzero tells the caller the background was erased.
  return 1;
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Begins and ends painting without drawing anything.
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return eraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    // A null lParam sets empty text.
    case WM_SETTEXT: window->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u""; return TRUE;
    case WM_GETTEXT: {
      // wParam is the buffer size in characters, terminator included: text "hello" with wParam 4
      // copies "hel", writes 0 after it and returns 3.
      if (wParam == 0 || !lParam) return 0;
      std::size_t n = std::min<std::size_t>(window->text.size(), wParam - 1);
      LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
      std::copy_n(window->text.begin(), n, buffer);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETREDRAW:
      // refreshWindowDCs is called after the flag changes.
      window->redraw = wParam != 0;
      refreshWindowDCs();
      return 0;
    case WM_ACTIVATE:
      // Activation gives focus to the window itself only if the focus is not already inside it, so
      // a focused child keeps it.
      if (LOWORD(wParam) != WA_INACTIVE && !isSameOrDescendant(GetFocus(), hwnd)) SetFocus(hwnd);
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    // A wheel turn nobody took goes on to the parent (the top-level window drops it).
    case WM_MOUSEWHEEL:
      if (window->parent) return SendMessageW(window->parent, message, wParam, lParam);
      return 0;
    // F10, and a letter typed with Alt, open the top-level window's menu.
    case WM_SYSKEYDOWN: {
      // Bit 29 is the Alt context bit set when input is routed with Alt held.
      bool altLetter = (lParam & 0x20000000) &&
                       ((wParam >= 'A' && wParam <= 'Z') || (wParam >= '0' && wParam <= '9'));
      if (wParam != VK_F10 && !altLetter) return 0;
      // Letters are passed on in lower case and digits as they are: Alt+F sends 'f', and F10 sends
      // 0.
      LPARAM letter =
          altLetter
              ? static_cast<LPARAM>(wParam >= 'A' && wParam <= 'Z' ? wParam - 'A' + 'a' : wParam)
              : 0;
      return SendMessageW(topLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, letter);
    }
    case WM_SYSCOMMAND:
      // The low four bits of wParam are masked off; the menu opens only if the machine supplies a
      // keyMenu hook.
      if ((wParam & 0xFFF0) == SC_KEYMENU && machine().keyMenu)
        machine().keyMenu(hwnd, static_cast<WCHAR>(lParam));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    // Controls asking for colours get the stock white brush.
    case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    default: return 0;
  }
}
