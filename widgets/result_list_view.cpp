#include "widgets/result_list_view.h"

#include <algorithm>
#include <iterator>

#include "widgets/drawing_helpers.h"
#include "widgets/result_list_view_private.h"

namespace qvdict::widgets {

namespace {

constexpr WCHAR kClassName[] = u"LVCW2";

constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER;
static_assert(kListStyle == 0x5000C009);

constexpr int kListLeft = 5;
constexpr int kListTop = 6;
constexpr int kListInset = 12;  // the list is this much narrower and lower than the panel
constexpr int kFirstColumnWidth = 80;
constexpr int kCornerPatch = 20;     // ruled squares behind the rounded corners
constexpr int kBottomPatchTop = 15;  // the bottom squares start this far above the panel's bottom
constexpr int kCornerEllipse = 20;

// The instance the class was registered under; the panel is created with it, since a class is
// found by its name and the instance it was registered with.
HINSTANCE classInstance = nullptr;
HFONT firstColumnFont = nullptr;
HFONT secondColumnFont = nullptr;

HFONT createFirstColumnFont() {
  return createLibraryFont(u"MS Gothic", 12, true, ANTIALIASED_QUALITY, SHIFTJIS_CHARSET);
}

HFONT createSecondColumnFont() {
  return createLibraryFont(u"Arial", 11, true, ANTIALIASED_QUALITY);
}

ResultListView* viewOf(HWND window) {
  return reinterpret_cast<ResultListView*>(GetWindowLongW(window, GWL_USERDATA));
}

// Rows given by a source come first, then the rows added one by one.
int rowCount(const ResultListView* view) { return view->sourceRows + view->rowColours.count(); }

int colourIndexOf(const ResultListView* view, int row) {
  return row < view->sourceRows ? view->sourceColour : view->rowColours.at(row - view->sourceRows);
}

// A row's text of column 0 or 1: the stored copy, or the source's answer written into `buffer`
// (at most kMaxListText units).
LPCWSTR rowText(const ResultListView* view, int row, int column, LPWSTR buffer, int size) {
  if (row >= view->sourceRows) return view->texts.at(2 * (row - view->sourceRows) + column);
  size = std::min(size, kMaxListText + 1);
  buffer[0] = 0;
  view->rowSource(row, column, buffer, size);
  buffer[size - 1] = 0;
  return buffer;
}

void report(ResultListView* view, int row) {
  if (view->selectionCallback == nullptr) return;
  if (row < 0) {
    view->selectionCallback(row, nullptr);
    return;
  }
  view->selectionCallback(row, rowText(view, row, 0, view->reportedText,
                                       static_cast<int>(std::size(view->reportedText))));
}

void repaintList(const ResultListView* view) {
  InvalidateRect(view->listWindow, nullptr, TRUE);
  UpdateWindow(view->listWindow);
}

void paintPanel(const ResultListView* view, HDC dc) {
  const int w = view->width;
  const int h = view->height;
  fillLinedBackground(dc, 0, 0, kCornerPatch, kCornerPatch, true);
  fillLinedBackground(dc, w - kCornerPatch, 0, kCornerPatch, kCornerPatch, true);
  fillLinedBackground(dc, w - kCornerPatch, h - kBottomPatchTop, kCornerPatch, kCornerPatch, true);
  fillLinedBackground(dc, 0, h - kBottomPatchTop, kCornerPatch, kCornerPatch, true);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HPEN border = CreatePen(PS_SOLID, 1, kSilver);
  SelectObject(dc, border);
  RoundRect(dc, 0, 0, w, h, kCornerEllipse, kCornerEllipse);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  DeleteObject(border);
}

// Row texts when the list control draws: a stored row's column 0 is text 2 * item, column 1
// text 2 * item + 1; a source writes its answer straight into the control's buffer.
void giveRowText(const ResultListView* view, NMLVDISPINFOW* info) {
  LVITEMW& item = info->item;
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  if (item.iItem < 0 || item.iItem >= rowCount(view)) return;
  if (item.iSubItem != 0 && item.iSubItem != 1) return;
  LPCWSTR text = rowText(view, item.iItem, item.iSubItem, item.pszText, item.cchTextMax);
  if (text != nullptr && text != item.pszText) lstrcpynW(item.pszText, text, item.cchTextMax);
}

// A cell's colour and font: colour index v != 0 colours both columns with colour table[v];
// v = 0 gives column 0 colour table[0] and column 1 grey.
void chooseCellLook(const ResultListView* view, NMLVCUSTOMDRAW* draw) {
  const int row = static_cast<int>(draw->nmcd.dwItemSpec);
  const int colourIndex = colourIndexOf(view, row);
  const bool firstColumn = draw->iSubItem == 0;
  if (colourIndex != 0)
    draw->clrText = static_cast<COLORREF>(view->colourTable.at(colourIndex));
  else
    draw->clrText = firstColumn ? static_cast<COLORREF>(view->colourTable.at(0)) : kResultGlossGrey;
  SelectObject(draw->nmcd.hdc, firstColumn ? firstColumnFont : secondColumnFont);
}

LRESULT answerCustomDraw(const ResultListView* view, NMLVCUSTOMDRAW* draw) {
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: chooseCellLook(view, draw); return CDRF_NEWFONT;
    default: return 0;
  }
}

void reportClick(ResultListView* view, const NMITEMACTIVATE* click) {
  const int row = click->iItem;
  report(view, row < 0 || row >= rowCount(view) ? -1 : row);
}

LRESULT answerNotification(ResultListView* view, LPARAM lParam) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case LVN_GETDISPINFOW: giveRowText(view, reinterpret_cast<NMLVDISPINFOW*>(lParam)); return 0;
    case NM_CUSTOMDRAW: return answerCustomDraw(view, reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
    case NM_CLICK: reportClick(view, reinterpret_cast<const NMITEMACTIVATE*>(lParam)); return 0;
    default: return 0;
  }
}

LRESULT CALLBACK resultListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ResultListView* view = viewOf(window);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (view != nullptr) paintPanel(view, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SETFOCUS:
      if (view != nullptr) SetFocus(view->listWindow);
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (view == nullptr || header == nullptr || header->hwndFrom != view->listWindow) break;
      return answerNotification(view, lParam);
    }
    case WM_NCDESTROY:
      // The panel's last message (the list control went before it): the font and the record go.
      if (view == nullptr) break;
      SetWindowLongW(window, GWL_USERDATA, 0);
      DeleteObject(view->listFont);
      delete view;
      break;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The lowest-numbered selected row, or -1.
int lowestSelectedRow(const ResultListView* view) {
  return static_cast<int>(
      SendMessageW(view->listWindow, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void markSelectedAndFocused(const ResultListView* view, int row) {
  LVITEMW item{};
  item.state = LVIS_SELECTED;
  item.stateMask = LVIS_SELECTED;
  SendMessageW(view->listWindow, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  item.state = LVIS_FOCUSED;
  item.stateMask = LVIS_FOCUSED;
  SendMessageW(view->listWindow, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// Keys whose release reports the selected row: those that move the selection, and Tab, which
// brings the focus in from the search box.
bool movesSelection(WPARAM key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB: return true;
    default: return false;
  }
}

LRESULT CALLBACK keyTrackingProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  ResultListView* view = viewOf(list);
  const WNDPROC previous = view->previousListProcedure;
  switch (message) {
    case WM_SETFOCUS: {
      if (rowCount(view) == 0) {
        SetFocus(nullptr);  // an empty list keeps no focus
        return 0;
      }
      const int row = lowestSelectedRow(view);
      if (row >= 0) {
        markSelectedAndFocused(view, row);
        return 0;
      }
      markSelectedAndFocused(view, 0);
      break;
    }
    case WM_KILLFOCUS: report(view, -2); break;
    case WM_KEYDOWN:
      if (wParam == VK_UP && view->focusAbove != nullptr && lowestSelectedRow(view) == 0) {
        SetFocus(view->focusAbove);
        return 0;
      }
      // Escape goes back up, wherever the selection is.
      if (wParam == VK_ESCAPE && view->focusAbove != nullptr) {
        SetFocus(view->focusAbove);
        return 0;
      }
      break;
    case WM_CHAR:
      // A character typed in the list is meant for the search box above: it goes there and is
      // typed there.
      if (view->focusAbove != nullptr && wParam >= 0x20 && wParam != 0x7F) {
        SetFocus(view->focusAbove);
        const HWND focus = GetFocus();
        if (focus != list) SendMessageW(focus, WM_CHAR, wParam, lParam);
        return 0;
      }
      break;
    case WM_KEYUP: {
      if (!movesSelection(wParam) || rowCount(view) == 0) break;
      const int row = lowestSelectedRow(view);
      if (row < 0) break;
      markSelectedAndFocused(view, row);
      report(view, row);
      break;
    }
    default: break;
  }
  return CallWindowProcW(previous, list, message, wParam, lParam);
}

}  // namespace

void registerResultListViewClass(HINSTANCE instance) {
  classInstance = instance;
  WNDCLASSW windowClass{};
  windowClass.style = 0;
  windowClass.lpfnWndProc = resultListViewProcedure;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = nullptr;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = nullptr;
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);

  if (firstColumnFont != nullptr) DeleteObject(firstColumnFont);
  if (secondColumnFont != nullptr) DeleteObject(secondColumnFont);
  firstColumnFont = createFirstColumnFont();
  secondColumnFont = createSecondColumnFont();
}

ResultListView* createResultListView(HWND parent, int x, int y, int width, int height,
                                     ResultSelectionCallback selectionCallback) {
  auto* view = new ResultListView{};
  view->x = x;
  view->y = y;
  view->width = width;
  view->height = height;
  view->selectionCallback = selectionCallback;
  view->colourTable.append(static_cast<std::int32_t>(kNavy));

  view->containerWindow =
      CreateWindowExW(0, kClassName, u"", WS_CHILD | WS_CLIPSIBLINGS, x, y, width, height, parent,
                      reinterpret_cast<HMENU>(view), classInstance, nullptr);
  SetWindowLongW(view->containerWindow, GWL_USERDATA, reinterpret_cast<LONG_PTR>(view));

  view->listFont = createFirstColumnFont();

  view->listWindow =
      CreateWindowExW(0, WC_LISTVIEWW, u"", kListStyle, kListLeft, kListTop, width - kListInset,
                      height - kListInset, view->containerWindow, nullptr, classInstance, nullptr);
  SetWindowLongW(view->listWindow, GWL_USERDATA, reinterpret_cast<LONG_PTR>(view));

  HWND list = view->listWindow;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(view->listFont), 0);
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, kWhite);
  SendMessageW(list, LVM_SETBKCOLOR, 0, kWhite);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_ONECLICKACTIVATE,
               LVS_EX_ONECLICKACTIVATE);

  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_WIDTH;
  column.fmt = LVCFMT_LEFT;
  column.cx = kFirstColumnWidth;
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  column.cx = width - GetSystemMetrics(SM_CXVSCROLL) - kFirstColumnWidth - kListInset;
  SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));

  ShowWindow(view->containerWindow, SW_SHOW);
  return view;
}

int addColour(ResultListView* view, COLORREF colour) {
  return view->colourTable.append(static_cast<std::int32_t>(colour));
}

namespace {

// Appends `count` items whose texts the list control asks for; with drawing on, the list
// repaints once they are in.
void insertRows(const ResultListView* view, int count) {
  const int rows = rowCount(view) - count;
  if (view->redraw) SendMessageW(view->listWindow, WM_SETREDRAW, FALSE, 0);
  // Room for many rows at once (not row by row, which would copy the items at every row).
  if (count > 1)
    SendMessageW(view->listWindow, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows + count), 0);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_STATE;
  item.pszText = LPSTR_TEXTCALLBACKW;
  item.state = 0;
  item.stateMask = 0;
  for (int row = rows; row < rows + count; ++row) {
    item.iItem = row;
    SendMessageW(view->listWindow, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  if (view->redraw) {
    SendMessageW(view->listWindow, WM_SETREDRAW, TRUE, 0);
    repaintList(view);
  }
}

}  // namespace

void addRow(ResultListView* view, LPCWSTR firstText, LPCWSTR secondText, int colourIndex) {
  view->texts.append(firstText != nullptr ? firstText : u"");
  view->texts.append(secondText != nullptr ? secondText : u"");
  view->rowColours.append(colourIndex);
  insertRows(view, 1);
}

void showRowsFrom(ResultListView* view, int count, RowTextSource source, int colourIndex) {
  clearRows(view);
  if (source == nullptr || count <= 0) return;
  view->rowSource = source;
  view->sourceRows = count;
  view->sourceColour = colourIndex;
  insertRows(view, count);
}

void clearRows(ResultListView* view) {
  SendMessageW(view->listWindow, LVM_DELETEALLITEMS, 0, 0);
  view->texts.clear();
  view->rowColours.clear();
  view->rowSource = nullptr;
  view->sourceRows = 0;
}

void setRedraw(ResultListView* view, bool on) {
  view->redraw = on;
  SendMessageW(view->listWindow, WM_SETREDRAW, on ? TRUE : FALSE, 0);
  if (on) repaintList(view);
}

void enableKeyTracking(ResultListView* view) {
  if (view->previousListProcedure != nullptr)
    return;  // installed already: never chain it to itself
  view->previousListProcedure = reinterpret_cast<WNDPROC>(SetWindowLongW(
      view->listWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(keyTrackingProcedure)));
}

void setFocusAbove(ResultListView* view, HWND above) { view->focusAbove = above; }

HWND windowOf(const ResultListView* view) { return view->containerWindow; }

}  // namespace qvdict::widgets
