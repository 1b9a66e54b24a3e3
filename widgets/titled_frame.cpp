/*
 * Draws framed panels as child windows of class "BFC". Each window's region keeps only a band
 * along its left, right and bottom edges and a deeper band along the top, so whatever lies inside
 * shows through. registerTitledFrameClass must run before any frame is made: it loads the corner
 * and edge pieces into one shared memory DC that every frame's paint copies from.
 * createTitledFrame measures the optional title, attaches the record to the window and shows it.
 * Painting lays a lined background, then the pieces, then the title, and WM_NCDESTROY frees the
 * record.
 */
#include "widgets/titled_frame.h"

#include "widgets/drawing_helpers.h"
#include "widgets/titled_frame_private.h"

namespace qvdict::widgets {

namespace {

constexpr WCHAR kClassName[] = u"BFC";
constexpr int kCornerSize = 13;
constexpr int kBandWidth = 6;     // left, right and bottom band of the window region
// With a title, the frame's top edge drops 6 rows, leaving room above it for the title text.
constexpr int kTitleInset = 6;    // top edge row when there is a title
constexpr int kTitlePadding = 8;  // added to the title's text width
constexpr int kTitlePatchX = 12;  // the ruled patch behind the title
constexpr int kTitlePatchHeight = 12;

struct Piece {
  int x, y, width, height;
};
// The corners are stacked down the bitmap 14 rows apart, each 13 high with a 1-row gap; both edge
// pieces sit at row 56.
constexpr Piece kTopLeft{0, 0, kCornerSize, kCornerSize};
constexpr Piece kTopRight{0, 14, kCornerSize, kCornerSize};
constexpr Piece kBottomLeft{0, 28, kCornerSize, kCornerSize};
constexpr Piece kBottomRight{0, 42, kCornerSize, kCornerSize};
constexpr Piece kHorizontalEdge{0, 56, 1, 3};
constexpr Piece kVerticalEdge{3, 56, 3, 2};

HINSTANCE classInstance = nullptr;
HDC piecesDC = nullptr;  // none when bitmap 7000 is missing
HBITMAP piecesBitmap = nullptr;

HFONT createTitleFont() { return createLibraryFont(u"Tahoma", 12, true, ANTIALIASED_QUALITY); }

// Without a pieces bitmap, both helpers draw nothing, so a frame shows only its lined background
// and title.
void copyPiece(HDC dc, const Piece& piece, int x, int y) {
  if (piecesDC == nullptr) return;
  BitBlt(dc, x, y, piece.width, piece.height, piecesDC, piece.x, piece.y, SRCCOPY);
}

void stretchPiece(HDC dc, const Piece& piece, int x, int y, int width, int height) {
  if (piecesDC == nullptr) return;
  StretchBlt(dc, x, y, width, height, piecesDC, piece.x, piece.y, piece.width, piece.height,
             SRCCOPY);
}

// For a 100 x 80 frame without a title, the corners go at (0,0), (87,0), (0,67) and (87,67). The
// side edges tile rows 13 to 65, two rows at a time. The top and bottom edges stretch 74 pixels
// from x 13, at y 0 and y 77.
void paintFrame(const TitledFrame* frame, HDC dc) {
  const int w = frame->width;
  const int h = frame->height;
  const int t = frame->topInset;
  fillLinedBackground(dc, 0, 0, w, h + t, true);
  copyPiece(dc, kTopLeft, 0, t);
  copyPiece(dc, kTopRight, w - kCornerSize, t);
  copyPiece(dc, kBottomLeft, 0, h - kCornerSize);
  copyPiece(dc, kBottomRight, w - kCornerSize, h - kCornerSize);
  for (int row = t + kCornerSize; row < h - kCornerSize; row += kVerticalEdge.height) {
    copyPiece(dc, kVerticalEdge, 0, row);
    copyPiece(dc, kVerticalEdge, w - kVerticalEdge.width, row);
  }
  stretchPiece(dc, kHorizontalEdge, kCornerSize, t, w - 2 * kCornerSize, kHorizontalEdge.height);
  stretchPiece(dc, kHorizontalEdge, kCornerSize, h - kHorizontalEdge.height, w - 2 * kCornerSize,
               kHorizontalEdge.height);
  if (!frame->title) return;
  // The patch re-lines the strip behind the title, breaking the top edge. It starts at x 12, 4
  // pixels left of the text at x 16, and since it is text width + 8 wide, it ends 4 pixels past
  // the text.
  fillLinedBackground(dc, kTitlePatchX, 0, frame->titleWidth, kTitlePatchHeight, true);
  HFONT font = createTitleFont();
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kNavy);
  RECT area{16, 1, 1000, 1000};
  DrawTextW(dc, frame->title->c_str(), static_cast<int>(frame->title->size()), &area, 0);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// GWL_USERDATA is still 0 for messages sent during CreateWindowExW, so such paints draw nothing.
LRESULT CALLBACK titledFrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* frame = reinterpret_cast<TitledFrame*>(GetWindowLongW(window, GWL_USERDATA));
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (frame != nullptr) paintFrame(frame, dc);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_NCDESTROY && frame != nullptr) {
    // The window's last message: the frame goes with it (the window owned the region).
    SetWindowLongW(window, GWL_USERDATA, 0);
    delete frame;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// A repeated call frees the earlier pieces DC and bitmap before loading again. If the bitmap fails
// to load, piecesDC stays null.
void registerTitledFrameClass(HINSTANCE instance, HWND mainWindow, HMODULE resourceModule) {
  classInstance = instance;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = titledFrameProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);

  if (piecesDC != nullptr) DeleteDC(piecesDC);
  if (piecesBitmap != nullptr) DeleteObject(piecesBitmap);
  piecesDC = nullptr;
  piecesBitmap = static_cast<HBITMAP>(
      LoadImageW(resourceModule, MAKEINTRESOURCEW(kTitledFrameBitmap), IMAGE_BITMAP, 0, 0, 0));
  if (piecesBitmap == nullptr) return;
  HDC mainDC = GetDC(mainWindow);
  piecesDC = CreateCompatibleDC(mainDC);
  ReleaseDC(mainWindow, mainDC);
  SelectObject(piecesDC, piecesBitmap);
}

TitledFrame* createTitledFrame(HWND parent, int x, int y, int width, int height, LPCWSTR title) {
  auto* frame = new TitledFrame{};
  if (title != nullptr) {
    frame->title = title;
    frame->topInset = kTitleInset;
  }
  frame->width = width;
  frame->height = height;
  frame->window =
      CreateWindowExW(0, kClassName, u"", WS_CHILD | WS_CLIPSIBLINGS, x, y, width, height, parent,
                      reinterpret_cast<HMENU>(frame), classInstance, nullptr);
  // The title is measured with the same font it is painted in, so the patch fits the drawn text.
  if (frame->title) {
    HDC dc = GetDC(frame->window);
    HFONT font = createTitleFont();
    SelectObject(dc, font);
    frame->titleWidth =
        textWidth(dc, frame->title->c_str(), static_cast<int>(frame->title->size())) +
        kTitlePadding;
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    ReleaseDC(frame->window, dc);
  }
  // The record is stored only after measuring. The window lacks WS_VISIBLE, so it gets no paint
  // before the ShowWindow below.
  SetWindowLongW(frame->window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(frame));

  // The band and the title; the window owns the region from here on.
  HRGN band = CreateRectRgn(0, 0, width, height);
  // The inner rectangle is XORed out of the whole. For example, a titled 100 x 80 frame keeps
  // everything but (6,16)-(94,74): a band 16 rows deep on top and 6 wide elsewhere.
  HRGN inner =
      CreateRectRgn(kBandWidth, frame->topInset + 10, width - kBandWidth, height - kBandWidth);
  CombineRgn(band, band, inner, RGN_XOR);
  DeleteObject(inner);
  SetWindowRgn(frame->window, band, FALSE);
  ShowWindow(frame->window, SW_SHOW);
  return frame;
}

// Destroying the window frees the record through WM_NCDESTROY, so frame must not be used
// afterwards.
void destroyTitledFrame(TitledFrame* frame) { DestroyWindow(frame->window); }

HWND windowOf(const TitledFrame* frame) { return frame->window; }

}  // namespace qvdict::widgets
