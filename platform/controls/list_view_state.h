// The report-style list view's state and the operations its modules share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/control_common.h"

namespace controls {

// A text set on a cell: a stored text or a request to ask the parent.
struct ListCell {
  bool set = false;
  bool callback = false;
  std::u16string text;
};

// An item stays small: cells are allocated only when texts are stored on it; an item inserted
// with LPSTR_TEXTCALLBACKW asks the parent for every cell without a text of its own.
struct ListItem {
  LPARAM lParam = 0;
  std::unique_ptr<std::vector<ListCell>> cells;
  std::uint8_t state = 0;  // LVIS_* bits
  bool textCallback = false;
};

struct ListColumn {
  int fmt = LVCFMT_LEFT;
  int width = 0;
  std::u16string title;
};

// What the pen is doing on the scroll bar.
enum class ScrollAction { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ListViewState {
  std::vector<ListItem> items;
  std::vector<ListColumn> columns;
  DWORD extendedStyle = 0;
  COLORREF backgroundColor = kWindowColor;
  COLORREF textColor = kWindowTextColor;
  COLORREF textBackgroundColor = kWindowColor;
  HFONT font = nullptr;
  int rowHeight = 1;
  int topIndex = 0;
  int focusedItem = -1;
  bool redraw = true;
  // The pen: the row under the last pen-down in the rows (-2: not in the rows), and the
  // scroll bar action under way.
  int penDownItem = -2;
  int penDownSubItem = 0;
  POINT penDownPoint{};
  ScrollAction scrollAction = ScrollAction::None;
  int thumbGrabOffset = 0;
  POINT lastPenPoint{};
};

// list_view_layout.cpp
struct ListLayout {
  RECT client;
  int headerHeight;
  RECT rows;        // where rows are drawn (below the header, left of the scroll bar)
  int visibleRows;  // whole rows that fit
  bool scrollBar;
  RECT bar;  // the scroll bar, when shown
};
ListLayout listLayout(HWND hwnd, const ListViewState& state);
int maxTopIndex(const ListLayout& layout, const ListViewState& state);
// Sets the top row (clamped) and repaints when it changed.
void setTopIndex(HWND hwnd, ListViewState& state, int top);
void ensureVisible(HWND hwnd, ListViewState& state, int item);
// The row at a client point, -1 when none; *subItem gets the column.
int hitTestRow(HWND hwnd, const ListViewState& state, POINT point, int* subItem);
RECT rowRect(const ListLayout& layout, const ListViewState& state, int item);
int columnLeft(const ListViewState& state, int column);
int columnsWidth(const ListViewState& state);
void updateMetrics(ListViewState& state);
void invalidateList(HWND hwnd, const ListViewState& state);

// list_view_items.cpp
LRESULT insertItem(HWND hwnd, ListViewState& state, const LVITEMW* item);
LRESULT setItem(HWND hwnd, ListViewState& state, const LVITEMW* item);
LRESULT getItem(HWND hwnd, ListViewState& state, LVITEMW* item);
LRESULT setItemText(HWND hwnd, ListViewState& state, int index, const LVITEMW* item);
LRESULT getItemText(HWND hwnd, ListViewState& state, int index, LVITEMW* item);
LRESULT deleteItem(HWND hwnd, ListViewState& state, int index);
LRESULT deleteAllItems(HWND hwnd, ListViewState& state);
// Changes the masked state bits of one item (or all, index -1), keeping one focused item and,
// with LVS_SINGLESEL, one selected item; LVN_ITEMCHANGED for each item that changed.
LRESULT setItemState(HWND hwnd, ListViewState& state, int index, UINT stateBits, UINT mask);
// Selects and focuses one item alone (the pen and the keys).
void selectOnly(HWND hwnd, ListViewState& state, int index);
int nextItem(const ListViewState& state, int start, LPARAM flags);
// The text of a cell, asked of the parent when it is a callback text.
std::u16string cellText(HWND hwnd, ListViewState& state, int item, int subItem);

// list_view_paint.cpp
void paintListView(HWND hwnd, ListViewState& state);

// list_view_scroll.cpp
struct ScrollBarParts {
  RECT upArrow;
  RECT downArrow;
  RECT track;
  RECT thumb;
};
ScrollBarParts scrollBarParts(const ListLayout& layout, const ListViewState& state);
void paintScrollBar(HDC dc, const ListLayout& layout, const ListViewState& state);
// Pen on the scroll bar: true when the point is on it (the scroll bar then owns the pen).
bool scrollBarPenDown(HWND hwnd, ListViewState& state, POINT point);
void scrollBarPenMove(HWND hwnd, ListViewState& state, POINT point);
void scrollBarPenUp(HWND hwnd, ListViewState& state);
void scrollBarTimer(HWND hwnd, ListViewState& state);
inline constexpr UINT_PTR kScrollRepeatTimer = 1;

}  // namespace controls
