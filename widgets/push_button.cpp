#include "widgets/push_button.h"

#include "widgets/drawing_helpers.h"
#include "widgets/push_button_private.h"
#include "widgets/tooltip.h"

namespace qvdict::widgets {

namespace {

constexpr WCHAR kClassName[] = u"ButtonClassWndClass";
constexpr WORD kFacesBitmapId = 4;
// Width of one face in bitmap 4, and of its left end, middle and right end slices.
constexpr int kFaceWidth = 30;
constexpr int kSliceWidth = 10;
// Pixels left free on either side of the label.
constexpr int kLabelMargin = 14;

// Class-wide, made at registration and kept until the process ends.
HINSTANCE resourceModuleOfClass = nullptr;
HDC facePieces = nullptr;  // bitmap 4 selected into a memory DC

HFONT createButtonFont(int fontHeight) {
  return createLibraryFont(u"Tahoma", fontHeight, true, ANTIALIASED_QUALITY);
}

PushButton* buttonOf(HWND window) {
  return reinterpret_cast<PushButton*>(GetWindowLongW(window, GWL_ID));
}

void invalidate(const PushButton& button) { InvalidateRect(button.window, nullptr, FALSE); }

void renderFace(const PushButton& button) {
  int column = kFaceWidth * 3;
  COLORREF textColour = kDisabledButtonGrey;
  if (button.enabled) {
    switch (button.state) {
      case PushButtonState::Normal:
        column = 0;
        textColour = kNavy;
        break;
      case PushButtonState::Released:
        column = kFaceWidth;
        textColour = kNavy;
        break;
      case PushButtonState::Pressed:
        column = kFaceWidth * 2;
        textColour = kBlue;
        break;
      case PushButtonState::Disabled: break;
    }
  }
  const int slice = kSliceWidth;
  const int height = kPushButtonHeight;
  // Without the face pieces (no bitmap 4) only the label is drawn.
  if (facePieces != nullptr) {
    BitBlt(button.faceContext, 0, 0, slice, height, facePieces, column, 0, SRCCOPY);
    StretchBlt(button.faceContext, slice, 0, button.width - 2 * slice, height, facePieces,
               column + slice, 0, slice, height, SRCCOPY);
    BitBlt(button.faceContext, button.width - slice, 0, slice, height, facePieces,
           column + 2 * slice, 0, SRCCOPY);
  }
  SetTextColor(button.faceContext, textColour);
  const bool pressed = button.state == PushButtonState::Pressed;
  ExtTextOutW(button.faceContext, pressed ? 15 : 14, pressed ? 5 : 3, 0, nullptr,
              button.label.c_str(), static_cast<UINT>(button.label.size()), nullptr);
}

void paint(HWND window, const PushButton& button) {
  renderFace(button);
  PAINTSTRUCT paintInfo;
  HDC dc = BeginPaint(window, &paintInfo);
  BitBlt(dc, 0, 0, button.width, button.height, button.faceContext, 0, 0, SRCCOPY);
  EndPaint(window, &paintInfo);
}

// The window's last message: the font, the face and the record go with it.
void freeButton(PushButton* button) {
  DeleteObject(SelectObject(button->faceContext, GetStockObject(SYSTEM_FONT)));
  DeleteDC(button->faceContext);
  DeleteObject(button->faceBitmap);
  delete button;
}

LRESULT CALLBACK pushButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PushButton* button = buttonOf(window);
  if (button == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: paint(window, *button); return 0;
    case WM_LBUTTONDOWN:
      hideTooltip();
      if (button->enabled) {
        playSound(kSoundPenDown);
        SetCapture(window);
        button->state = PushButtonState::Pressed;
        invalidate(*button);
      }
      return 0;
    case WM_MOUSEMOVE: {
      const int x = GET_X_LPARAM(lParam);
      const int y = GET_Y_LPARAM(lParam);
      if (x < 0 || y < 0 || x >= button->width || y >= button->height) {
        button->state = PushButtonState::Released;
        invalidate(*button);
        ReleaseCapture();
      } else if ((wParam & MK_LBUTTON) == 0) {
        tooltipHover(window, button->explanation.c_str());  // the pointer rests, no pen down
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (button->enabled) {
        playSound(kSoundPenUp);
        ReleaseCapture();
        button->state = PushButtonState::Released;
        invalidate(*button);
        // Last step: the owner may destroy and free the button in its callback.
        if (button->onClick != nullptr) button->onClick();
      }
      return 0;
    case WM_KEYDOWN:
      // A disabled button that still holds the focus ignores Enter as it ignores the pen, so
      // that its action (a search, say) cannot start again while it runs.
      if (wParam == VK_RETURN && button->enabled && button->state != PushButtonState::Pressed) {
        button->state = PushButtonState::Pressed;
        invalidate(*button);
        Sleep(kPushButtonKeyDelayMs);
        button->state = PushButtonState::Normal;
        invalidate(*button);
        // Last step, as for the pen.
        if (button->onClick != nullptr) button->onClick();
      }
      // Escape asks the window the button is on (a message box, the About window) to cancel, as
      // a dialog's Escape does whichever button has the focus.
      if (wParam == VK_ESCAPE) {
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0),
                     reinterpret_cast<LPARAM>(window));
      }
      return 0;  // every other key is the button's: no default processing
    case WM_SETFOCUS:
      if (!button->enabled) {
        SetFocus(nullptr);
      } else {
        invalidate(*button);
      }
      return 0;
    case WM_KILLFOCUS: invalidate(*button); return 0;
    case WM_RBUTTONUP: SetFocus(window); return DefWindowProcW(window, message, wParam, lParam);
    case WM_NCDESTROY:
      SetWindowLongW(window, GWL_ID, 0);
      freeButton(button);
      return DefWindowProcW(window, message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

ATOM registerPushButtonClass(HWND mainWindow, HINSTANCE resourceModule) {
  WNDCLASSW windowClass{};
  windowClass.style = 0;
  windowClass.lpfnWndProc = pushButtonProc;
  windowClass.hInstance = resourceModule;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  const ATOM atom = RegisterClassW(&windowClass);
  resourceModuleOfClass = resourceModule;

  HBITMAP pieces = static_cast<HBITMAP>(
      LoadImageW(resourceModule, MAKEINTRESOURCEW(kFacesBitmapId), IMAGE_BITMAP, 0, 0, 0));
  facePieces = nullptr;
  if (pieces != nullptr) {
    HDC mainDC = GetDC(mainWindow);
    facePieces = CreateCompatibleDC(mainDC);
    ReleaseDC(mainWindow, mainDC);
    SelectObject(facePieces, pieces);
  }
  return atom;
}

PushButton* createPushButton(HWND parent, int x, int y, LPCWSTR label, int fontHeight,
                             ClickCallback onClick, LPCWSTR explanation) {
  auto* button = new PushButton{};
  if (label != nullptr) button->label = label;
  button->onClick = onClick;
  if (explanation != nullptr) button->explanation = explanation;

  HDC parentDC = GetDC(parent);
  HFONT measuringFont = createButtonFont(fontHeight);
  SelectObject(parentDC, measuringFont);
  const SIZE labelSize =
      textExtent(parentDC, button->label.c_str(), static_cast<int>(button->label.size()));
  SelectObject(parentDC, GetStockObject(SYSTEM_FONT));
  DeleteObject(measuringFont);

  button->width = labelSize.cx + 2 * kLabelMargin;

  button->faceBitmap = CreateCompatibleBitmap(parentDC, button->width, button->height);
  button->faceContext = CreateCompatibleDC(parentDC);
  SelectObject(button->faceContext, button->faceBitmap);
  SelectObject(button->faceContext, createButtonFont(fontHeight));
  SetBkMode(button->faceContext, TRANSPARENT);
  ReleaseDC(parent, parentDC);

  renderFace(*button);

  button->window =
      CreateWindowExW(WS_EX_TOPMOST, kClassName, u"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                      parent, reinterpret_cast<HMENU>(button), resourceModuleOfClass, nullptr);
  MoveWindow(button->window, x, y, button->width, kPushButtonHeight, TRUE);
  UpdateWindow(button->window);
  ShowWindow(button->window, SW_SHOWNORMAL);
  return button;
}

void destroyPushButton(PushButton* button) { DestroyWindow(button->window); }

void setEnabled(PushButton* button, bool enabled) {
  button->enabled = enabled;
  button->state = enabled ? PushButtonState::Normal : PushButtonState::Disabled;
  invalidate(*button);
}

void takeFocus(PushButton* button) { SetFocus(button->window); }

HWND windowOf(const PushButton* button) { return button->window; }

LPCWSTR explanationOf(const PushButton* button) { return button->explanation.c_str(); }

}  // namespace qvdict::widgets
