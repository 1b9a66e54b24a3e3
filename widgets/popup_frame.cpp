/*
 * Draws the pop-up caption and border and tracks the stylus over the caption. Three images loaded
 * into file-level memory contexts serve every frame, while each frame record keeps its own caption
 * and close-box states. paintCaption composes the whole caption; the pointer handlers change a
 * state and redraw only that piece straight into the window. A missing bitmap leaves a null
 * context, and copies from it are skipped.
 */
#include "widgets/popup_frame.h"

#include <cstddef>
#include <string_view>

#include "widgets/drawing_helpers.h"
#include "widgets/message_pump.h"
#include "widgets/popup_frame_private.h"

namespace qvdict::widgets {

namespace {

// Indexed by captionState, so the caption states must stay 0 to 2.
constexpr COLORREF kCaptionTextColours[] = {0x808080, kBlue, kBrightBlue};  // by caption state
constexpr COLORREF kBorderColour = kBlue;
constexpr int kTitleX = 22;
constexpr int kTitleY = 4;
constexpr int kIconX = 5;
constexpr int kIconY = 5;
constexpr std::size_t kMaxTitleLength = 255;

// One shared image: its memory device context and bitmap, or none when the bitmap is missing.
struct FrameImage {
  HDC dc;
  HBITMAP bitmap;
};

FrameImage captionStrip{};
FrameImage closeBoxFaces{};
FrameImage captionIcon{};

// Frees the previous image first, so a reload replaces it; on failure the context is freed too,
// leaving both handles null.
void loadImage(FrameImage& image, HDC windowDC, HMODULE resourceModule, int id) {
  if (image.dc != nullptr) DeleteDC(image.dc);
  if (image.bitmap != nullptr) DeleteObject(image.bitmap);
  image.dc = CreateCompatibleDC(windowDC);
  image.bitmap =
      static_cast<HBITMAP>(LoadImageW(resourceModule, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
  if (image.bitmap == nullptr) {
    DeleteDC(image.dc);
    image.dc = nullptr;
    return;
  }
  SelectObject(image.dc, image.bitmap);
}

void copyFrom(const FrameImage& image, HDC dc, int x, int y, int width, int height, int sourceX,
              int sourceY) {
  if (image.dc == nullptr) return;
  BitBlt(dc, x, y, width, height, image.dc, sourceX, sourceY, SRCCOPY);
}

bool insideCloseBox(const PopupFrame* frame, int x, int y) {
  const RECT& box = frame->closeBox;
  // Right and bottom are exclusive: for a width of 200 the box covers columns 175 to 193 and rows
  // 4 to 17.
  return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

void drawTitleAndIcon(const PopupFrame* frame, HDC dc) {
  // Made and deleted on every draw; the stock font is selected back first so the font is not
  // deleted while in use.
  HFONT font = createLibraryFont(u"Arial", 11, false, ANTIALIASED_QUALITY);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kCaptionTextColours[frame->captionState]);
  ExtTextOutW(dc, kTitleX, kTitleY, 0, nullptr, frame->title.c_str(),
              static_cast<UINT>(frame->title.size()), nullptr);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  // Over and Pressed share the lit icon, cell 1 at source x 12.
  const int iconCell = frame->captionState == kPopupNormal ? 0 : 1;
  copyFrom(captionIcon, dc, kIconX, kIconY, kCaptionIconSize, kCaptionIconSize,
           iconCell * kCaptionIconSize, 0);
}

void drawCloseBox(const PopupFrame* frame, HDC dc) {
  // Face x is 19 times the state: Pressed (2) copies from x 38.
  copyFrom(closeBoxFaces, dc, frame->closeBox.left, frame->closeBox.top, kCloseBoxWidth,
           kCloseBoxHeight, kCloseBoxWidth * frame->closeBoxState, 0);
}

// The pointer operations redraw single pieces straight into the window.
void redrawTitleAndIcon(const PopupFrame* frame) {
  HDC dc = GetDC(frame->window);
  drawTitleAndIcon(frame, dc);
  ReleaseDC(frame->window, dc);
}

void redrawCloseBox(const PopupFrame* frame) {
  HDC dc = GetDC(frame->window);
  drawCloseBox(frame, dc);
  ReleaseDC(frame->window, dc);
}

void setCaptionState(PopupFrame* frame, int state) {
  if (frame->captionState == state) return;
  frame->captionState = state;
  redrawTitleAndIcon(frame);
}

void setCloseBoxState(PopupFrame* frame, int state) {
  if (frame->closeBoxState == state) return;
  frame->closeBoxState = state;
  redrawCloseBox(frame);
}

void drawLine(HDC dc, int fromX, int fromY, int toX, int toY) {
  MoveToEx(dc, fromX, fromY, nullptr);
  LineTo(dc, toX, toY);
}

}  // namespace

void loadPopupFrameImages(HWND window, HMODULE resourceModule) {
  // The window's context only sets the format of the memory contexts and is released at once.
  HDC windowDC = GetDC(window);
  loadImage(captionStrip, windowDC, resourceModule, kCaptionStripBitmap);
  loadImage(closeBoxFaces, windowDC, resourceModule, kCloseBoxBitmap);
  loadImage(captionIcon, windowDC, resourceModule, kCaptionIconBitmap);
  ReleaseDC(window, windowDC);
}

void PopupFrameDeleter::operator()(PopupFrame* frame) const { delete frame; }

OwnedPopupFrame createPopupFrame(HWND window, int width, int captionHeight, LPCWSTR title) {
  OwnedPopupFrame frame(new PopupFrame{});
  frame->width = width;
  frame->captionHeight = captionHeight;
  if (title != nullptr) frame->title = std::u16string_view(title).substr(0, kMaxTitleLength);
  // A 19 x 14 box, the size of one close-box face.
  frame->closeBox = RECT{width - 25, 4, width - 6, 18};
  frame->window = window;
  return frame;
}

void paintCaption(PopupFrame* frame, HDC dc) {
  HDC windowDC = nullptr;
  if (dc == nullptr) dc = windowDC = GetDC(frame->window);
  // For a width of 200: the left end covers columns 2 to 6, the middle column is stretched over
  // 191 columns from 5, and the right end lands at 194; later pieces overwrite earlier ones where
  // they meet.
  copyFrom(captionStrip, dc, 2, 0, 5, kPopupCaptionHeight, 2, 0);
  if (captionStrip.dc != nullptr) {
    StretchBlt(dc, 5, 0, frame->width - 9, kPopupCaptionHeight, captionStrip.dc, 5, 0, 1,
               kPopupCaptionHeight, SRCCOPY);
  }
  copyFrom(captionStrip, dc, frame->width - 6, 0, 4, kPopupCaptionHeight, 3, 0);
  drawTitleAndIcon(frame, dc);
  drawCloseBox(frame, dc);
  if (windowDC != nullptr) ReleaseDC(frame->window, windowDC);
}

int onPointerMove(PopupFrame* frame, LPARAM position) {
  const int x = GET_X_LPARAM(position);
  const int y = GET_Y_LPARAM(position);
  setCaptionState(frame, y < frame->captionHeight ? kPopupOver : kPopupNormal);
  if (insideCloseBox(frame, x, y)) {
    // Only Normal becomes Over, so a pressed face stays pressed while the stylus moves inside the
    // box.
    if (frame->closeBoxState == kPopupNormal) setCloseBoxState(frame, kPopupOver);
    return 1;
  }
  setCloseBoxState(frame, kPopupNormal);
  return 0;
}

void onPointerDown(PopupFrame* frame, LPARAM position) {
  const int x = GET_X_LPARAM(position);
  const int y = GET_Y_LPARAM(position);
  if (insideCloseBox(frame, x, y)) {
    frame->closeBoxState = kPopupPressed;
    redrawCloseBox(frame);
  } else if (y < frame->captionHeight) {
    setCaptionState(frame, kPopupPressed);
    ReleaseCapture();
    pumpMessages();
  }
}

int onPointerUp(PopupFrame* frame, LPARAM position) {
  const int x = GET_X_LPARAM(position);
  const int y = GET_Y_LPARAM(position);
  // Set directly so the title is redrawn even when the state is unchanged, clearing Pressed.
  frame->captionState = y < frame->captionHeight ? kPopupOver : kPopupNormal;
  redrawTitleAndIcon(frame);
  // A close request returns before the face is reset, so the box keeps its current face.
  if (insideCloseBox(frame, x, y)) return 1;
  setCloseBoxState(frame, kPopupNormal);
  return 0;
}

void drawPopupBorder(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  // LineTo stops short of its end point, so lines to w and h reach column w - 1 and row h - 1; the
  // outer lines sit on the edge, the white ones one pixel in.
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  HPEN outline = CreatePen(PS_SOLID, 1, kBorderColour);
  SelectObject(dc, outline);
  drawLine(dc, 0, 0, w, 0);
  drawLine(dc, 0, 0, 0, h);
  drawLine(dc, 0, h - 1, w, h - 1);
  drawLine(dc, w - 1, 0, w - 1, h);
  HPEN inner = CreatePen(PS_SOLID, 1, kWhite);
  SelectObject(dc, inner);
  DeleteObject(outline);
  drawLine(dc, 1, 1, w - 1, 1);
  drawLine(dc, 1, 1, 1, h - 1);
  drawLine(dc, 1, h - 2, w - 1, h - 2);
  drawLine(dc, w - 2, 1, w - 2, h - 1);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(inner);
}

}  // namespace qvdict::widgets
