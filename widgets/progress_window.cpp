#include "widgets/progress_window.h"

#include <algorithm>
#include <cstdint>

#include "widgets/drawing_helpers.h"
#include "widgets/message_pump.h"
#include "widgets/progress_window_private.h"

namespace qvdict::widgets {

namespace {

constexpr WCHAR kClassName[] = u"PWClass";
constexpr WCHAR kTitle[] = u"Japanese Dictionary Search";
constexpr int kBarX = 20;
constexpr int kBarY = 45;
constexpr int kBarWidth = 158;
constexpr int kBarHeight = 21;
constexpr int kTextX = 20;
constexpr int kTextY = 26;
constexpr int kTextHeight = 12;
constexpr int kTextStyle = 2;  // bold Tahoma with a silver shadow

// Cleared by every creation, set by the first report after it.
bool firstReportDone = false;

int halfRoundedDown(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

ProgressWindow* progressOf(HWND panel) {
  return reinterpret_cast<ProgressWindow*>(GetWindowLongW(panel, GWL_ID));
}

void paintPanel(HWND panel, const ProgressWindow* progress) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(panel, &paint);
  paintCaption(progress->frame.get(), dc);
  fillLinedBackground(dc, 2, kPopupCaptionHeight, 198, 67, true);
  drawStyledText(dc, kTextX, kTextY, progress->text.c_str(), kTextHeight, kTextStyle, true);
  drawPopupBorder(panel, dc);
  EndPaint(panel, &paint);
}

LRESULT CALLBACK panelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  ProgressWindow* progress = progressOf(panel);
  if (progress == nullptr) return DefWindowProcW(panel, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The panel's last message (the bar went before it): the frame, the text and the record go.
    SetWindowLongW(panel, GWL_ID, 0);
    delete progress;
    return DefWindowProcW(panel, message, wParam, lParam);
  }
  // Until its frame is made the panel is still being built.
  if (progress->frame == nullptr) return DefWindowProcW(panel, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: paintPanel(panel, progress); return 0;
    case WM_MOUSEMOVE: onPointerMove(progress->frame.get(), lParam); return 0;
    case WM_LBUTTONDOWN: onPointerDown(progress->frame.get(), lParam); return 0;
    case WM_LBUTTONUP:
      onPointerUp(progress->frame.get(), lParam);  // a close request is ignored: the panel stays
      return 0;
    default: return DefWindowProcW(panel, message, wParam, lParam);
  }
}

}  // namespace

void registerProgressWindowClass(HINSTANCE instance) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = panelProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);
}

ProgressWindow* createProgressWindow(HWND owner, LPCWSTR text, int total) {
  auto* progress = new ProgressWindow{};
  progress->total = total;
  firstReportDone = false;
  if (text != nullptr) progress->text = text;

  RECT ownerRect{};
  GetWindowRect(owner, &ownerRect);
  const int x = halfRoundedDown(ownerRect.right - ownerRect.left - kProgressWindowWidth);
  const int y = halfRoundedDown(ownerRect.bottom - ownerRect.top - kProgressWindowHeight);
  progress->panel = CreateWindowExW(
      WS_EX_TOPMOST, kClassName, u"", WS_CHILD, x, y, kProgressWindowWidth, kProgressWindowHeight,
      owner, reinterpret_cast<HMENU>(progress), GetModuleHandleW(nullptr), nullptr);
  progress->bar = CreateWindowExW(0, PROGRESS_CLASSW, u"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH,
                                  kBarX, kBarY, kBarWidth, kBarHeight, progress->panel, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  SendMessageW(progress->bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SendMessageW(progress->bar, PBM_SETSTEP, 1, 0);
  SendMessageW(progress->bar, PBM_SETPOS, 0, 0);
  progress->frame =
      createPopupFrame(progress->panel, kProgressWindowWidth, kPopupCaptionHeight, kTitle);

  UpdateWindow(progress->panel);
  ShowWindow(progress->panel, SW_SHOW);
  SetWindowPos(progress->panel, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  pumpMessages();
  return progress;
}

void setProgress(ProgressWindow* progress, int count) {
  if (!firstReportDone) {
    InvalidateRect(progress->panel, nullptr, TRUE);
    firstReportDone = true;
  }
  // A 64-bit product, so that a large count cannot overflow before the division; the bar's range
  // is 0 to 100 and it would clamp the position the same way.
  std::int64_t percent =
      progress->total > 0 ? static_cast<std::int64_t>(count) * 100 / progress->total : 0;
  percent = std::clamp<std::int64_t>(percent, 0, 100);
  SendMessageW(progress->bar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  pumpMessages();
}

void closeProgressWindow(ProgressWindow* progress) {
  ShowWindow(progress->panel, SW_HIDE);
  pumpMessages();
  DestroyWindow(progress->panel);  // the bar, the frame and the record go with it
}

}  // namespace qvdict::widgets
