// The list view's geometry: header, rows, scroll bar, hit-testing and the top row.
#include <algorithm>

#include "platform/controls/list_view_state.h"

namespace controls {

// A row is the font's height plus 2 pixels.
void updateMetrics(ListViewState& state) { state.rowHeight = fontHeight(state.font) + 2; }

ListLayout listLayout(HWND hwnd, const ListViewState& state) {
  ListLayout layout{};
  GetClientRect(hwnd, &layout.client);
  layout.headerHeight = hasStyle(hwnd, LVS_NOCOLUMNHEADER) ? 0 : state.rowHeight + 4;
  layout.rows = layout.client;
  // Rows start below the header, held to the client's bottom, so a very short window has an empty
  // row area.
  layout.rows.top = std::min(layout.client.bottom, layout.client.top + layout.headerHeight);
  // Only whole rows count: a 100-pixel area with 16-pixel rows shows 6.
  layout.visibleRows = std::max<int>(0, (layout.rows.bottom - layout.rows.top) / state.rowHeight);
  auto count = static_cast<int>(state.items.size());
  // The scroll bar appears only when the items outnumber the visible rows, and it takes its width
  // from the rows' right side.
  layout.scrollBar = !hasStyle(hwnd, LVS_NOSCROLL) && count > layout.visibleRows;
  if (layout.scrollBar) {
    int width = GetSystemMetrics(SM_CXVSCROLL);
    layout.bar = {std::max(layout.client.left, layout.client.right - width), layout.rows.top,
                  layout.client.right, layout.rows.bottom};
    layout.rows.right = layout.bar.left;
  }
  return layout;
}

int maxTopIndex(const ListLayout& layout, const ListViewState& state) {
  // Example: 30 items and 6 visible rows give 24. With no visible rows, the page is still 1, which
  // gives 29.
  return std::max(0, static_cast<int>(state.items.size()) - std::max(1, layout.visibleRows));
}

void invalidateList(HWND hwnd, const ListViewState& state) {
  if (state.redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// The top row is clamped, and the control is repainted only when the top row actually moves.
void setTopIndex(HWND hwnd, ListViewState& state, int top) {
  ListLayout layout = listLayout(hwnd, state);
  top = std::clamp(top, 0, maxTopIndex(layout, state));
  if (top == state.topIndex) return;
  state.topIndex = top;
  invalidateList(hwnd, state);
}

void ensureVisible(HWND hwnd, ListViewState& state, int item) {
  if (item < 0 || item >= static_cast<int>(state.items.size())) return;
  ListLayout layout = listLayout(hwnd, state);
  int page = std::max(1, layout.visibleRows);
  // Scrolls as little as possible. A row above the page becomes the top row, and one below becomes
  // the last visible row. Example: top 0, page 6 and item 10 give top 5.
  if (item < state.topIndex)
    setTopIndex(hwnd, state, item);
  else if (item >= state.topIndex + page)
    setTopIndex(hwnd, state, item - page + 1);
}

int columnLeft(const ListViewState& state, int column) {
  int left = 0;
  for (int c = 0; c < column && c < static_cast<int>(state.columns.size()); ++c)
    left += state.columns[c].width;
  return left;
}

int columnsWidth(const ListViewState& state) {
  return columnLeft(state, static_cast<int>(state.columns.size()));
}

RECT rowRect(const ListLayout& layout, const ListViewState& state, int item) {
  // Rows above topIndex get rectangles above the row area.
  int top = layout.rows.top + (item - state.topIndex) * state.rowHeight;
  return {layout.rows.left, top, layout.rows.right, top + state.rowHeight};
}

int hitTestRow(HWND hwnd, const ListViewState& state, POINT point, int* subItem) {
  ListLayout layout = listLayout(hwnd, state);
  if (subItem != nullptr) *subItem = 0;
  if (point.y < layout.rows.top || point.x < layout.rows.left || point.x >= layout.rows.right)
    return -1;
  // Example: rows start at 20, the rows are 16 pixels and topIndex is 5, so y 60 hits item 5 +
  // 40/16 = 7.
  int item = state.topIndex + (point.y - layout.rows.top) / state.rowHeight;
  if (item >= static_cast<int>(state.items.size())) return -1;
  // The row answers across its whole width with full-row selection, otherwise in column 0.
  int column = 0;
  while (column + 1 < static_cast<int>(state.columns.size()) &&
         point.x >= columnLeft(state, column + 1))
    ++column;
  bool fullRow = (state.extendedStyle & LVS_EX_FULLROWSELECT) != 0 || state.columns.empty();
  // Without full-row selection (and with columns), only a point inside column 0 counts as on the
  // row.
  if (!fullRow && point.x >= state.columns[0].width) return -1;
  if (subItem != nullptr) *subItem = column;
  return item;
}

}  // namespace controls
