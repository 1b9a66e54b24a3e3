/*
 * Gives each child window a record that holds an off-screen bitmap, its DC and the client
 * callbacks; createFrameWindow builds the record, then the window, and stores the record in the
 * window's user data, where frameProcedure finds it for each message. Each WM_PAINT redraws the
 * whole bitmap (ruled ground, border, client drawing) and copies it out in one blit; setState asks
 * for that repaint. WM_NCDESTROY unhooks and frees the record.
 */
#include "definition/frame_window.h"

#include "widgets/drawing_helpers.h"

namespace qvdict::definition {

using namespace widgets;

namespace {

constexpr COLORREF kBorderColour = 0xC2C2C2;
constexpr COLORREF kTypedTextColour = 0xFF0000;
constexpr int kCornerEllipse = 20;
constexpr int kAlwaysRepaint = -1;

FrameWindow* frameOf(HWND window) {
  return reinterpret_cast<FrameWindow*>(GetWindowLongW(window, GWL_USERDATA));
}

void drawFrame(FrameWindow* frame) {
  fillLinedBackground(frame->memoryDC, 0, 0, frame->width, frame->height, frame->state != 0);
  HPEN border = CreatePen(PS_SOLID, 1, kBorderColour);
  SelectObject(frame->memoryDC, border);
  RoundRect(frame->memoryDC, 0, 0, frame->width, frame->height, kCornerEllipse, kCornerEllipse);
  // A stock pen is selected first because a pen that is still selected into a DC is not to be
  // deleted.
  SelectObject(frame->memoryDC, GetStockObject(WHITE_PEN));
  DeleteObject(border);
}

// The window's last message: the off-screen bitmap, its DC and the record go with it.
void freeFrame(FrameWindow* frame) {
  DeleteDC(frame->memoryDC);
  DeleteObject(frame->bitmap);
  delete frame;
}

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FrameWindow* frame = frameOf(window);
  // Messages sent during CreateWindowExW arrive before the record is stored in the user data.
  if (frame == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);  // still being created
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      drawFrame(frame);
      if (frame->paint != nullptr) frame->paint(frame->memoryDC, frame->state);
      // The whole bitmap is copied, whatever part was invalid, since drawFrame and the callback
      // have redrawn all of it.
      BitBlt(dc, 0, 0, frame->width, frame->height, frame->memoryDC, 0, 0, SRCCOPY);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_COMMAND: return 0;  // notifications of child windows go no further
    case WM_CTLCOLOREDIT:
      SetTextColor(reinterpret_cast<HDC>(wParam), kTypedTextColour);
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    // pointerMove gets lParam, the packed x and y, unchanged.
    case WM_MOUSEMOVE: frame->pointerMove(static_cast<int>(lParam)); return 0;
    case WM_LBUTTONDOWN:
      if (frame->button != nullptr) frame->button(1);
      return 0;
    case WM_RBUTTONDOWN:
      if (frame->button != nullptr) frame->button(2);
      return 0;
    case WM_NCDESTROY:
      // Clearing the user data first means any message after this one finds no record and goes to
      // the default procedure.
      SetWindowLongW(window, GWL_USERDATA, 0);
      freeFrame(frame);
      return DefWindowProcW(window, message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

FrameWindow* createFrameWindow(HWND parent, int x, int y, int width, int height,
                               FramePaintCallback paint, FrameInputCallback button,
                               FrameInputCallback pointerMove) {
  auto* frame =
      new FrameWindow{width, height, nullptr, nullptr, paint, button, pointerMove, 1, nullptr};
  HDC parentDC = GetDC(parent);
  // The bitmap is made compatible with the parent's DC, since a new memory DC starts out holding
  // only a one-pixel monochrome bitmap.
  frame->bitmap = CreateCompatibleBitmap(parentDC, width, height);
  frame->memoryDC = CreateCompatibleDC(parentDC);
  SelectObject(frame->memoryDC, frame->bitmap);
  ReleaseDC(parent, parentDC);

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = frameProcedure;
  windowClass.cbClsExtra = 4;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = u"FWClass";
  RegisterClassW(&windowClass);  // already registered by an earlier frame: nothing to do
  frame->window = CreateWindowExW(0, u"FWClass", u"", WS_CHILD | WS_CLIPSIBLINGS, x, y, width,
                                  height, parent, nullptr, instance, nullptr);
  SetWindowLongW(frame->window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(frame));
  ShowWindow(frame->window, SW_SHOW);
  return frame;
}

void setState(FrameWindow* frame, int value) {
  // Example: with state 1, setState(1) does nothing and setState(2) repaints; setState(-1)
  // repaints every time. The background is not erased, since the copied bitmap covers the window
  // in full.
  if (value == frame->state && value != kAlwaysRepaint) return;
  frame->state = value;
  InvalidateRect(frame->window, nullptr, FALSE);
}

}  // namespace qvdict::definition
