/*
 * Shows one tooltip at a time for buttons, driven by timers. tooltipHover records the button and
 * text and starts a rest timer. When that timer fires, restEnded opens the pop-up if the pointer
 * is still on an enabled button, and a poll timer then checks every 100 ms whether the pointer has
 * left. hideTooltip is the one path that stops both timers and destroys the window; buttons, a tap
 * on the tooltip, the poll and a stale rest all reach it. All of this shares one TooltipState
 * record.
 */
#include "widgets/tooltip.h"

#include <string>

#include "widgets/drawing_helpers.h"

namespace qvdict::widgets {

namespace {

constexpr WCHAR kClassName[] = u"QvdictTooltip";
constexpr COLORREF kTooltipBackground = 0xE1FFFF;  // pale yellow
constexpr int kFontHeight = 12;
constexpr int kPaddingX = 3;
constexpr int kPaddingY = 2;
constexpr int kBelowPointer = 18;  // the pointer's tip does not cover the text
// While the tooltip waits or shows, the pointer is looked at this often to see it leave.
constexpr UINT kPointerPollMs = 100;

struct TooltipState {
  HWND button = nullptr;  // the button the pointer rests on
  std::u16string text;
  UINT_PTR restTimer = 0;  // runs until the tooltip shows
  UINT_PTR pollTimer = 0;  // runs while it shows
  HWND window = nullptr;
  HFONT font = nullptr;
};

// Created on first use and kept for the program's life, so timer callbacks, which get no window of
// their own, can reach it.
TooltipState& tooltip() {
  static auto* state = new TooltipState;
  return *state;
}

// Also false when the button is gone or either query fails; both rectangle and pointer are in
// screen coordinates.
bool pointerOn(HWND button) {
  POINT pointer{};
  RECT rect{};
  return IsWindow(button) && GetCursorPos(&pointer) && GetWindowRect(button, &rect) &&
         PtInRect(&rect, pointer);
}

LRESULT CALLBACK tooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TooltipState& state = tooltip();
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client{};
      GetClientRect(window, &client);
      HBRUSH background = CreateSolidBrush(kTooltipBackground);
      HGDIOBJ oldBrush = SelectObject(dc, background);
      HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
      // The black pen draws the one-pixel border and the brush fills inside it.
      Rectangle(dc, 0, 0, client.right, client.bottom);
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(background);
      HGDIOBJ oldFont = SelectObject(dc, state.font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, 0x000000);
      ExtTextOutW(dc, kPaddingX, kPaddingY, 0, nullptr, state.text.c_str(),
                  static_cast<int>(state.text.size()), nullptr);
      SelectObject(dc, oldFont);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN: hideTooltip(); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

void registerTooltipClass() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = tooltipProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);  // fails harmlessly when registered already
}

void CALLBACK pollPointer(HWND, UINT, UINT_PTR, DWORD) {
  if (!pointerOn(tooltip().button)) hideTooltip();
}

// Opens the tooltip under the pointer, inside the screen; the window's text is the explanation.
void showTooltip() {
  TooltipState& state = tooltip();
  registerTooltipClass();
  if (state.font == nullptr) state.font = createLibraryFont(u"Tahoma", kFontHeight, false);
  HDC screen = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(screen, state.font);
  const SIZE textSize = textExtent(screen, state.text.c_str(), static_cast<int>(state.text.size()));
  SelectObject(screen, oldFont);
  ReleaseDC(nullptr, screen);
  // The box is the text plus padding on each side: a 60 by 14 text gives a 66 by 18 box.
  const int width = textSize.cx + 2 * kPaddingX;
  const int height = textSize.cy + 2 * kPaddingY;
  POINT pointer{};
  GetCursorPos(&pointer);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int x = pointer.x;
  // Kept within the screen horizontally: with an 800-pixel screen, a pointer at 780 and a width of
  // 66, x becomes 734.
  if (x + width > screenWidth) x = screenWidth - width;
  if (x < 0) x = 0;
  int y = pointer.y + kBelowPointer;
  // Placed above the pointer instead when the space below would run past the bottom edge.
  if (y + height > screenHeight) y = pointer.y - height - 2;
  state.window =
      CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, state.text.c_str(), WS_POPUP, x,
                      y, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Without a window no poll timer starts, so nothing is left running.
  if (state.window == nullptr) return;
  ShowWindow(state.window, SW_SHOWNOACTIVATE);
  UpdateWindow(state.window);
  state.pollTimer = SetTimer(nullptr, 0, kPointerPollMs, pollPointer);
}

void CALLBACK restEnded(HWND, UINT, UINT_PTR, DWORD) {
  TooltipState& state = tooltip();
  // SetTimer repeats, so the rest timer is killed here to make it fire only once.
  KillTimer(nullptr, state.restTimer);
  state.restTimer = 0;
  if (!pointerOn(state.button) || !IsWindowEnabled(state.button)) {
    hideTooltip();
    return;
  }
  showTooltip();
}

}  // namespace

void tooltipHover(HWND button, LPCWSTR text) {
  TooltipState& state = tooltip();
  if (text == nullptr || text[0] == 0) return;
  // Further moves over the same button neither restart the rest nor reopen a tooltip that shows; a
  // different button, or the same one after hiding, starts over.
  if (button == state.button && (state.restTimer != 0 || state.window != nullptr)) return;
  hideTooltip();
  state.button = button;
  state.text = text;
  // A thread timer with a callback, so no window is needed to receive it.
  state.restTimer = SetTimer(nullptr, 0, kTooltipDelayMs, restEnded);
}

void hideTooltip() {
  TooltipState& state = tooltip();
  if (state.restTimer != 0) KillTimer(nullptr, state.restTimer);
  if (state.pollTimer != 0) KillTimer(nullptr, state.pollTimer);
  state.restTimer = 0;
  state.pollTimer = 0;
  state.button = nullptr;
  if (state.window != nullptr) {
    // Cleared before DestroyWindow so any call reached during the destruction finds no window to
    // destroy again.
    const HWND window = state.window;
    state.window = nullptr;
    DestroyWindow(window);
  }
}

HWND tooltipWindow() { return tooltip().window; }

}  // namespace qvdict::widgets
