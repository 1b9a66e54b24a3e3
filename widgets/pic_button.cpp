/*
 * Picture buttons as child windows whose record is reached through GWL_USERDATA; each record moves
 * among four states and is painted as the matching strip cell. One file-level pointer names the
 * hot button, and a timer keyed by that button's address polls the cursor until it leaves, then
 * returns the button to Normal. WM_NCDESTROY clears the user data and frees strip and record.
 */
#include "widgets/pic_button.h"

#include "widgets/pic_button_private.h"
#include "widgets/tooltip.h"

namespace qvdict::widgets {

namespace {

constexpr WCHAR kClassName[] = u"PicButtonClassWndClass";
// One cell per PicButtonState value.
constexpr int kCellCount = 4;

// Stored at registration; every button window is created under it, so registration must come
// first.
HINSTANCE resourceModuleOfClass = nullptr;
// The picture button the pointer is over, polled every kPicButtonPollMs; at most one.
PicButton* hotButton = nullptr;

PicButton* buttonOf(HWND window) {
  return reinterpret_cast<PicButton*>(GetWindowLongW(window, GWL_USERDATA));
}

void invalidate(const PicButton& button) { InvalidateRect(button.window, nullptr, FALSE); }

UINT_PTR timerIdOf(const PicButton* button) { return reinterpret_cast<UINT_PTR>(button); }

// Stops the poll of the hot button (on `button`'s window) and shows `button` Normal again unless
// it is disabled.
void unHot(PicButton* button) {
  // Callers pass the hot button itself, so the timer killed is the one set on its window.
  if (hotButton != nullptr) {
    KillTimer(button->window, timerIdOf(hotButton));
    hotButton = nullptr;
  }
  if (button->enabled) {
    button->state = PicButtonState::Normal;
    invalidate(*button);
  }
}

// Edges at width and height count as outside: with width 24, a pointer at x 24 ends the hot state.
void CALLBACK pollPointer(HWND, UINT, UINT_PTR, DWORD) {
  if (hotButton == nullptr) return;
  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(hotButton->window, &pointer);
  if (pointer.x < 0 || pointer.y < 0 || pointer.x >= hotButton->width ||
      pointer.y >= hotButton->height) {
    unHot(hotButton);
  }
}

// The window's last message: the button stops being the hot one, and its strip and record go.
void freeButton(PicButton* button) {
  // Killing the timer before the delete keeps pollPointer from reading a freed record.
  if (hotButton == button) {
    KillTimer(button->window, timerIdOf(button));
    hotButton = nullptr;
  }
  DeleteDC(button->stripContext);
  DeleteObject(button->stripBitmap);
  delete button;
}

LRESULT CALLBACK picButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent during CreateWindowExW come before the record is stored, so they get default
  // handling.
  PicButton* button = buttonOf(window);
  if (button == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);  // still being made
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paintInfo;
      HDC dc = BeginPaint(window, &paintInfo);
      // The state is the cell index: Pressed (2) with width 24 copies strip columns 48 to 71.
      BitBlt(dc, 0, 0, button->width, button->height, button->stripContext,
             static_cast<int>(button->state) * button->width, 0, SRCCOPY);
      EndPaint(window, &paintInfo);
      return 0;
    }
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) == 0) tooltipHover(window, button->explanation.c_str());
      // Only a Normal, enabled button turns hot; Pressed and Disabled keep their cells.
      if (button->state == PicButtonState::Normal && button->enabled) {
        button->state = PicButtonState::Hot;
        invalidate(*button);
        // The previous hot button is cooled first, so at most one timer polls.
        if (hotButton != nullptr && hotButton != button) unHot(hotButton);
        hotButton = button;
        SetTimer(window, timerIdOf(button), kPicButtonPollMs, pollPointer);
      }
      return 0;
    case WM_LBUTTONDOWN:
      hideTooltip();
      if (button->enabled) {
        button->state = PicButtonState::Pressed;
        invalidate(*button);
      }
      return 0;
    case WM_LBUTTONUP:
      if (button->enabled) {
        button->state = PicButtonState::Hot;
        invalidate(*button);
        // The callback may destroy the window, which frees the record, so nothing reads button
        // afterwards.
        if (button->onClick != nullptr) button->onClick();  // last step
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN && button->enabled) {
        button->state = PicButtonState::Normal;
        invalidate(*button);
        if (button->onClick != nullptr) button->onClick();  // last step
      }
      return 0;  // every key is the button's: no default processing
    case WM_NCDESTROY:
      // Cleared first so any later message to this window finds no record.
      SetWindowLongW(window, GWL_USERDATA, 0);
      freeButton(button);
      return DefWindowProcW(window, message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

ATOM registerPicButtonClass(HINSTANCE resourceModule) {
  WNDCLASSW windowClass{};
  windowClass.style = 0;
  windowClass.lpfnWndProc = picButtonProc;
  windowClass.hInstance = resourceModule;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  resourceModuleOfClass = resourceModule;
  // A fresh registration (a new start of the window manager) has no hot button.
  hotButton = nullptr;
  return RegisterClassW(&windowClass);
}

PicButton* createPicButton(HWND parent, int x, int y, int width, int height, HINSTANCE module,
                           int bitmapId, ClickCallback onClick, LPCWSTR explanation) {
  auto* button = new PicButton{};
  button->onClick = onClick;
  if (explanation != nullptr) button->explanation = explanation;
  button->width = width;
  button->height = height;

  // Made hidden and with zero size; it is placed and shown only once its strip is filled.
  button->window =
      CreateWindowExW(0, kClassName, u"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(button), resourceModuleOfClass, nullptr);
  SetWindowLongW(button->window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(button));

  HDC parentDC = GetDC(parent);
  // Four cells side by side: a 24 x 20 button gets a 96 x 20 strip.
  button->stripBitmap = CreateCompatibleBitmap(parentDC, kCellCount * width, height);
  button->stripContext = CreateCompatibleDC(parentDC);
  SelectObject(button->stripContext, button->stripBitmap);
  // The loaded bitmap lives only while it is copied; the strip is the button's only copy.
  HDC loadingContext = CreateCompatibleDC(parentDC);
  HBITMAP cells = static_cast<HBITMAP>(
      LoadImageW(module, MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)), IMAGE_BITMAP, 0, 0, 0));
  if (cells != nullptr) {
    SelectObject(loadingContext, cells);
    BitBlt(button->stripContext, 0, 0, kCellCount * width, height, loadingContext, 0, 0, SRCCOPY);
  }
  DeleteDC(loadingContext);
  if (cells != nullptr) DeleteObject(cells);
  ReleaseDC(parent, parentDC);

  MoveWindow(button->window, x, y, width, height, TRUE);
  UpdateWindow(button->window);
  ShowWindow(button->window, SW_SHOWNORMAL);
  return button;
}

void setEnabled(PicButton* button, bool enabled) {
  button->enabled = enabled;
  // Enabling always returns to Normal, even under the pointer; while disabled, no press, move or
  // key changes the state.
  button->state = enabled ? PicButtonState::Normal : PicButtonState::Disabled;
  invalidate(*button);
}

PicButton* hotPicButton() { return hotButton; }

HWND windowOf(const PicButton* button) { return button->window; }

LPCWSTR explanationOf(const PicButton* button) { return button->explanation.c_str(); }

}  // namespace qvdict::widgets
