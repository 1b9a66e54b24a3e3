#include "widgets/search_history_list.h"

#include <algorithm>

#include "widgets/drawing_helpers.h"

namespace qvdict::widgets {

namespace {

constexpr int kListFontHeight = 12;
// Room a row's text leaves at the right of the box.
constexpr int kRowTextMargin = 5;
constexpr int kRowTextLeft = 3;
// Buffers a history entry is copied into before it is drawn or put into the edit.
constexpr int kRowTextBuffer = 256;
constexpr int kChosenTextBuffer = 260;

SearchComboBox* boxOfList(HWND window) {
  return reinterpret_cast<SearchComboBox*>(GetWindowLongW(window, GWL_USERDATA));
}

int lengthOf(LPCWSTR text) {
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// Copies at most size - 1 characters of text and a terminator.
void copyInto(LPWSTR buffer, int size, LPCWSTR text) {
  int i = 0;
  for (; i < size - 1 && text[i] != 0; ++i) buffer[i] = text[i];
  buffer[i] = 0;
}

void replaceObject(HDC dc, HGDIOBJ object) { DeleteObject(SelectObject(dc, object)); }

// A list that scrolls marks the ends that hide rows with a small triangle, 7 pixels wide and 4
// high, at the right of the top or bottom row; the rows' text stops short of it.
constexpr int kMarkerRoom = 10;
constexpr int kMarkerRows = 4;
constexpr int kWheelRows = 3;  // rows a notch of the wheel scrolls, as the result list

void drawMoreRowsMarker(HDC dc, int left, int top, bool pointsUp, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ previous = SelectObject(dc, pen);
  for (int row = 0; row < kMarkerRows; ++row) {
    const int inset = pointsUp ? kMarkerRows - 1 - row : row;
    MoveToEx(dc, left + inset, top + row, nullptr);
    LineTo(dc, left + 2 * kMarkerRows - 1 - inset, top + row);
  }
  SelectObject(dc, previous);
  DeleteObject(pen);
}

// Renders the list into its context: a blue frame on white, the entries newest first from the
// list's first row, the highlighted one white on a navy bar.
void renderHistoryList(SearchComboBox* box) {
  HDC dc = box->listContext;
  PatBlt(dc, 0, 0, box->listWidth, box->listHeight, WHITENESS);
  replaceObject(dc, GetStockObject(NULL_BRUSH));
  replaceObject(dc, CreatePen(PS_SOLID, 1, kBlue));
  Rectangle(dc, 0, 0, box->listWidth, box->listHeight);
  replaceObject(dc, CreateSolidBrush(kNavy));

  const int count = box->history.count();
  const bool scrolls = box->listRows < count;
  const int textWidth = box->width - kRowTextMargin - (scrolls ? kMarkerRoom : 0);
  const int markerLeft = box->listWidth - kMarkerRoom;
  int y = kHistoryFirstRowTop;
  for (int shown = 0; shown < box->listRows; ++shown) {
    const int place = box->listFirstRow + shown;
    const int index = count - 1 - place;
    const COLORREF colour = index == box->highlightedRow ? kWhite : kNavy;
    if (index == box->highlightedRow)
      Rectangle(dc, 2, y, box->listWidth - 2, y + kHistoryRowHeight);
    SetTextColor(dc, colour);
    WCHAR text[kRowTextBuffer];
    copyInto(text, kRowTextBuffer, box->history.at(index));
    fitTextWithDots(dc, textWidth, text);
    ExtTextOutW(dc, kRowTextLeft, y, 0, nullptr, text, lengthOf(text), nullptr);
    const int markerTop = y + (kHistoryRowHeight - kMarkerRows) / 2;
    if (scrolls && shown == 0 && place > 0)
      drawMoreRowsMarker(dc, markerLeft, markerTop, true, colour);
    if (scrolls && shown == box->listRows - 1 && place < count - 1)
      drawMoreRowsMarker(dc, markerLeft, markerTop, false, colour);
    y += kHistoryRowHeight;
  }
}

void paintHistoryList(HWND window, SearchComboBox* box) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (box->listContext != nullptr) {
    renderHistoryList(box);
    BitBlt(dc, 0, 0, box->listWidth, box->listHeight, box->listContext, 0, 0, SRCCOPY);
  }
  EndPaint(window, &paint);
}

// The row at `y` in the list, as the history index of its entry; -1 below the last row shown.
int rowAt(const SearchComboBox* box, int y) {
  const int shown = (y - kHistoryFirstRowTop) / kHistoryRowHeight;
  if (shown < 0 || shown >= box->listRows) return -1;
  return box->history.count() - 1 - (box->listFirstRow + shown);
}

void highlightRowAt(HWND window, SearchComboBox* box, int y) {
  if (box->history.count() == 0) return;
  const int row = rowAt(box, y);
  if (row == box->highlightedRow) return;
  box->highlightedRow = row;
  InvalidateRect(window, nullptr, FALSE);
}

// The wheel scrolls a list that does not show every row; the row that comes under the pointer
// is highlighted, as if the pen had moved onto it.
void scrollHistoryList(HWND window, SearchComboBox* box, WPARAM wParam, LPARAM lParam) {
  const int last = box->history.count() - box->listRows;
  const int first = std::clamp(
      box->listFirstRow - kWheelRows * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA, 0, last);
  if (first == box->listFirstRow) return;
  box->listFirstRow = first;
  POINT pointer{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(window, &pointer);
  box->highlightedRow = rowAt(box, pointer.y);
  InvalidateRect(window, nullptr, FALSE);
}

// A pen-up on the list: the highlighted entry goes into the edit and becomes the newest; without
// a highlighted row the list only closes.
void chooseFromList(SearchComboBox* box) {
  const int chosen = box->highlightedRow;
  if (box->history.count() > 0 && chosen >= 0 && chosen < box->history.count()) {
    WCHAR text[kChosenTextBuffer];
    copyInto(text, kChosenTextBuffer, box->history.at(chosen));
    const int length = lengthOf(text);
    box->textLength = length;
    SendMessageW(box->editWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    SendMessageW(box->editWindow, EM_SETSEL, length, length);
    box->history.removeAt(chosen);
    box->history.append(text);
    InvalidateRect(box->boxWindow, nullptr, FALSE);
  }
  closeHistoryList(box);
}

// The list window's last message, whoever destroys it (the box, or the owner going): the face goes
// and the box has no list open any more.
void releaseHistoryList(SearchComboBox* box) {
  box->listWindow = nullptr;
  replaceObject(box->listContext, GetStockObject(BLACK_PEN));
  replaceObject(box->listContext, GetStockObject(SYSTEM_FONT));
  // The rows' navy brush is still selected: it goes too.
  replaceObject(box->listContext, GetStockObject(WHITE_BRUSH));
  DeleteDC(box->listContext);
  DeleteObject(box->listBitmap);
  box->listContext = nullptr;
  box->listBitmap = nullptr;
  box->highlightedRow = -1;
}

// Where the list opens: below the box, over its bottom border line; above it when the work area
// has no room below. A list neither side holds keeps the rows that fit on the roomier side.
void placeHistoryList(SearchComboBox* box, int* left, int* top) {
  RECT boxRect;
  GetWindowRect(box->boxWindow, &boxRect);
  RECT workArea;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  const int below = boxRect.top + box->height - 1;
  const int roomBelow = workArea.bottom - below;
  const int roomAbove = boxRect.top + 1 - workArea.top;
  const int count = box->history.count();
  box->listRows = count;
  box->listFirstRow = 0;
  if (count > 0 && box->listHeight > roomBelow && box->listHeight > roomAbove) {
    const int room = std::max(roomBelow, roomAbove);
    box->listRows = std::clamp((room - 4) / kHistoryRowHeight, 1, count);
    box->listHeight = kHistoryRowHeight * box->listRows + 4;
  }
  *left = boxRect.left;
  *top = box->listHeight <= roomBelow ? below : boxRect.top - box->listHeight + 1;
}

}  // namespace

void openHistoryList(SearchComboBox* box, HWND owner) {
  const int count = box->history.count();
  box->listWidth = box->width;
  box->listHeight = count > 0 ? kHistoryRowHeight * count + 4 : kEmptyHistoryListHeight;
  int left = 0;
  int top = 0;
  placeHistoryList(box, &left, &top);

  HDC boxDC = GetDC(box->boxWindow);
  box->listBitmap = CreateCompatibleBitmap(boxDC, box->listWidth, box->listHeight);
  ReleaseDC(box->boxWindow, boxDC);
  box->listContext = CreateCompatibleDC(nullptr);
  SelectObject(box->listContext, box->listBitmap);
  SelectObject(box->listContext, createLibraryFont(u"Arial", kListFontHeight, false));
  SetBkMode(box->listContext, TRANSPARENT);
  SelectObject(box->listContext, CreatePen(PS_SOLID, 1, kBlue));
  SelectObject(box->listContext, CreateSolidBrush(kWhite));

  box->highlightedRow = -1;
  renderHistoryList(box);

  box->listWindow =
      CreateWindowExW(0, kHistoryListClassName, u"", WS_POPUP, left, top, box->listWidth,
                      box->listHeight, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongW(box->listWindow, GWL_USERDATA, reinterpret_cast<LONG_PTR>(box));
  UpdateWindow(box->listWindow);
  ShowWindow(box->listWindow, SW_SHOWNORMAL);
}

void closeHistoryList(SearchComboBox* box) {
  if (box->listWindow != nullptr) DestroyWindow(box->listWindow);
  box->arrowState = kArrowNormal;
  InvalidateRect(box->boxWindow, nullptr, FALSE);
}

LRESULT CALLBACK historyListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SearchComboBox* box = boxOfList(window);
  if (box == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: paintHistoryList(window, box); return 0;
    case WM_MOUSEMOVE: highlightRowAt(window, box, GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSEWHEEL: scrollHistoryList(window, box, wParam, lParam); return 0;
    case WM_LBUTTONDOWN: return 0;
    case WM_LBUTTONUP: chooseFromList(box); return 0;
    case WM_NCDESTROY:
      SetWindowLongW(window, GWL_USERDATA, 0);
      if (box->listWindow == window) releaseHistoryList(box);
      return DefWindowProcW(window, message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace qvdict::widgets
