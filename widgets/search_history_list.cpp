#include "widgets/search_history_list.h"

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

// Renders the list into its context: a blue frame on white, the entries newest first, the
// highlighted one white on a navy bar.
void renderHistoryList(SearchComboBox* box) {
  HDC dc = box->listContext;
  PatBlt(dc, 0, 0, box->listWidth, box->listHeight, WHITENESS);
  replaceObject(dc, GetStockObject(NULL_BRUSH));
  replaceObject(dc, CreatePen(PS_SOLID, 1, kBlue));
  Rectangle(dc, 0, 0, box->listWidth, box->listHeight);
  replaceObject(dc, CreateSolidBrush(kNavy));

  int y = kHistoryFirstRowTop;
  for (int index = box->history.count() - 1; index >= 0; --index) {
    if (index == box->highlightedRow) {
      SetTextColor(dc, kWhite);
      Rectangle(dc, 2, y, box->listWidth - 2, y + kHistoryRowHeight);
    } else {
      SetTextColor(dc, kNavy);
    }
    WCHAR text[kRowTextBuffer];
    copyInto(text, kRowTextBuffer, box->history.at(index));
    fitTextWithDots(dc, box->width - kRowTextMargin, text);
    ExtTextOutW(dc, kRowTextLeft, y, 0, nullptr, text, lengthOf(text), nullptr);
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

// The row under the pen, as the history index of its entry; -1 below the last row.
void highlightRowAt(HWND window, SearchComboBox* box, LPARAM position) {
  const int count = box->history.count();
  if (count == 0) return;
  const int y = GET_Y_LPARAM(position);
  int row = count - 1 - (y - kHistoryFirstRowTop) / kHistoryRowHeight;
  if (row < 0 || row >= count) row = -1;
  if (row == box->highlightedRow) return;
  box->highlightedRow = row;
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

}  // namespace

void openHistoryList(SearchComboBox* box, HWND owner) {
  const int count = box->history.count();
  box->listWidth = box->width;
  box->listHeight = count > 0 ? kHistoryRowHeight * count + 4 : kEmptyHistoryListHeight;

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

  RECT boxRect;
  GetWindowRect(box->boxWindow, &boxRect);
  int top = boxRect.top + box->height - 1;  // over the box's bottom border line
  RECT workArea;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  if (top + box->listHeight > workArea.bottom) top = boxRect.top - box->listHeight + 1;

  box->listWindow =
      CreateWindowExW(0, kHistoryListClassName, u"", WS_POPUP, boxRect.left, top, box->listWidth,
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
    case WM_MOUSEMOVE: highlightRowAt(window, box, lParam); return 0;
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
