/*
 * Shows a modal message box that the library draws itself. showMessageBox disables the owner and
 * builds a borderless pop-up with a caption frame, a picture, word-wrapped navy text and OK or Yes
 * and No buttons. It centres the pop-up over the owner and then polls until an answer appears.
 * Every part reads and writes the single static box record: the button callbacks and the window
 * procedure only set box.result. The waiting loop in showMessageBox notices the change, re-enables
 * the owner and tears the window down.
 */
#include "widgets/message_box.h"

#include <string>
#include "widgets/drawing_helpers.h"
#include "widgets/message_pump.h"

#include "widgets/popup_frame.h"
#include "widgets/push_button.h"
#include "widgets/widgets_state.h"

namespace qvdict::widgets {

namespace {

constexpr WCHAR kClassName[] = u"MyMessageBox";
constexpr WCHAR kTitle[] = u"Japanese Dictionary";
constexpr int kMeasureWidth = 120;            // the text is measured this wide ...
constexpr RECT kTextArea{54, 26, 190, 1000};  // ... and drawn in this rectangle
constexpr int kHeightAboveText = 62;          // caption, margins and the buttons
constexpr int kButtonsAboveBottom = 31;
constexpr int kButtonFontHeight = 11;
constexpr int kPictureSize = 32;
constexpr int kPictureX = 12;
constexpr int kPictureY = 30;
constexpr DWORD kWaitStepMs = 10;

// The one open box.
struct MessageBoxState {
  // -1 while the box waits for an answer; any other value ends the waiting loop in showMessageBox
  // and is returned.
  int result;
  int kind;
  std::u16string text;
  HWND window;
  int height;
  OwnedPopupFrame frame;
};

MessageBoxState box{};

HFONT createTextFont() { return createLibraryFont(u"Tahoma", 11, true, ANTIALIASED_QUALITY); }

// The buttons' click callbacks only record the answer; closing the box is left to the waiting
// loop.
int chooseOkOrYes() {
  box.result = kAnswerOkOrYes;
  return 0;
}

int chooseNo() {
  box.result = kAnswerNo;
  return 0;
}

void drawPicture(HDC dc) {
  const int id = box.kind == kMessageBoxYesNo ? kQuestionPicture : kNoticePicture;
  const HMODULE pictures = widgetsState().pictureModule;
  auto picture =
      static_cast<HBITMAP>(LoadImageW(pictures, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
  // A picture missing from the module just leaves the ruled ground showing in its place.
  if (picture == nullptr) return;
  HDC pictureDC = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(pictureDC, picture);
  BitBlt(dc, kPictureX, kPictureY, kPictureSize, kPictureSize, pictureDC, 0, 0, SRCCOPY);
  // The picture is selected out before the DC and the bitmap are deleted, as GDI does not delete a
  // bitmap still selected into a DC.
  SelectObject(pictureDC, previous);
  DeleteDC(pictureDC);
  DeleteObject(picture);
}

void paintBox(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // Painted back to front: the ruled ground first, then the caption, the border and the picture,
  // and the text last, drawn transparently over the lines.
  fillLinedBackground(dc, 2, kPopupCaptionHeight, kMessageBoxWidth - 2, box.height - 22, true);
  paintCaption(box.frame.get(), dc);
  drawPopupBorder(window, dc);
  drawPicture(dc);
  HFONT font = createTextFont();
  SelectObject(dc, font);
  SetTextColor(dc, kNavy);
  SetBkMode(dc, TRANSPARENT);
  RECT area = kTextArea;
  DrawTextW(dc, box.text.c_str(), static_cast<int>(box.text.size()), &area, DT_WORDBREAK);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  EndPaint(window, &paint);
}

LRESULT CALLBACK messageBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // CreateWindowExW sends messages before box.window and box.frame are set, and the frame is reset
  // before the window is destroyed; all of these go to the default procedure.
  if (window != box.window || box.frame == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: paintBox(window); return 0;
    case WM_MOUSEMOVE: onPointerMove(box.frame.get(), lParam); return 0;
    case WM_LBUTTONDOWN: onPointerDown(box.frame.get(), lParam); return 0;
    case WM_LBUTTONUP:
      // Only a release for which the frame returns 1 gives an answer, kAnswerClosed.
      if (onPointerUp(box.frame.get(), lParam) == 1) box.result = kAnswerClosed;
      return 0;
    // Keys sent to the box window itself are swallowed; Escape answers only through a button's
    // IDCANCEL command.
    case WM_KEYDOWN: return 0;
    case WM_COMMAND:
      // Escape on a button cancels: answered as the caption's close box.
      if (LOWORD(wParam) == IDCANCEL) box.result = kAnswerClosed;
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

int measureTextHeight(HWND window, LPCWSTR text) {
  HDC dc = GetDC(window);
  HFONT font = createTextFont();
  SelectObject(dc, font);
  RECT area{0, 0, kMeasureWidth, 0};
  DrawTextW(dc, text, -1, &area, DT_CALCRECT | DT_WORDBREAK);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  ReleaseDC(window, dc);
  // DT_CALCRECT only measures: with the width fixed at kMeasureWidth it sets bottom to the height
  // of the wrapped lines, so three 13-pixel lines give 39 and a box 101 high.
  return area.bottom;
}

// Halves rounding towards minus infinity, so a box larger than its owner sticks out evenly on both
// sides: 7 gives 3 and -7 gives -4.
int halfRoundedDown(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

}  // namespace

int showMessageBox(HWND owner, LPCWSTR text, int kind) {
  // Without an owner nothing is shown, played or changed.
  if (owner == nullptr) return kAnswerNoOwner;
  playSound(kSoundBoxOpens);
  EnableWindow(owner, FALSE);
  box = MessageBoxState{};
  box.result = -1;
  // Any kind other than kMessageBoxYesNo is shown as an OK box.
  box.kind = kind == kMessageBoxYesNo ? kMessageBoxYesNo : kMessageBoxOk;
  if (text != nullptr) box.text = text;

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = messageBoxProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);  // fails harmlessly when an earlier box registered it

  RECT ownerRect{};
  GetWindowRect(owner, &ownerRect);
  // Created empty and unsized, because the height depends on the text measured with this window's
  // DC; it is placed and shown only once the height is known.
  box.window =
      CreateWindowExW(0, kClassName, u"", WS_POPUP, 0, 0, 0, 0, owner, nullptr, instance, nullptr);
  box.height = measureTextHeight(box.window, box.text.c_str()) + kHeightAboveText;
  box.frame = createPopupFrame(box.window, kMessageBoxWidth, kPopupCaptionHeight, kTitle);

  // The height is rounded up to an even number first, so heights 101 and 102 both put the buttons
  // at 71.
  const int buttonTop = (box.height + 1) / 2 * 2 - kButtonsAboveBottom;
  PushButton* first = nullptr;  // " OK " or " Yes ": it takes the focus
  if (box.kind == kMessageBoxYesNo) {
    first = createPushButton(box.window, 45, buttonTop, u" Yes ", kButtonFontHeight, chooseOkOrYes,
                             nullptr);
    createPushButton(box.window, 115, buttonTop, u" No ", kButtonFontHeight, chooseNo, nullptr);
  } else {
    first = createPushButton(box.window, 80, buttonTop, u" OK ", kButtonFontHeight, chooseOkOrYes,
                             nullptr);
  }
  takeFocus(first);

  const int x =
      ownerRect.left + halfRoundedDown(ownerRect.right - ownerRect.left - kMessageBoxWidth);
  // Centred over the owner: a top of 50, an owner height of 320 and a box 101 high give 50 +
  // halfRoundedDown(219) = 159.
  const int y = ownerRect.top + halfRoundedDown(ownerRect.bottom - ownerRect.top - box.height);
  SetWindowPos(box.window, nullptr, x, y, kMessageBoxWidth, box.height, SWP_SHOWWINDOW);
  UpdateWindow(box.window);
  ShowWindow(box.window, SW_SHOW);

  // The only way out is box.result leaving -1. It is set by the procedure or a callback while
  // pumpMessages runs, or by the check below. Each pass first sleeps kWaitStepMs.
  while (box.result == -1) {
    Sleep(kWaitStepMs);
    pumpMessages();
    // Destroyed from outside (with its owner): nobody can answer any more.
    if (box.result == -1 && !IsWindow(box.window)) box.result = kAnswerClosed;
  }

  // The owner is enabled before the box is hidden, so it can take the activation back.
  EnableWindow(owner, TRUE);
  ShowWindow(box.window, SW_HIDE);
  // With the frame gone, the guard in the procedure sends the destruction messages to the default
  // procedure.
  box.frame.reset();
  DestroyWindow(box.window);  // and the buttons (" OK ", or " Yes " and " No ") with it
  box.window = nullptr;
  box.text.clear();
  // One of kAnswerOkOrYes, kAnswerNo or kAnswerClosed; box.result keeps it until the next box
  // resets the record.
  return box.result;
}

}  // namespace qvdict::widgets
