// The "SysListView32" window procedure (report view): messages, pen, keys and focus.
#include <algorithm>

#include "platform/controls/list_view_state.h"

namespace controls {

namespace {

// Rows a notch of the wheel scrolls.
constexpr int kWheelRows = 3;

POINT pointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void penDown(HWND hwnd, ListViewState& state, POINT point) {
  // SetFocus comes first. The WM_SETFOCUS it sends notifies the parent, which may destroy this
  // window, so IsWindow is checked before any state is used. A press on the scroll bar is handled
  // there and goes no further.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!IsWindow(hwnd) || scrollBarPenDown(hwnd, state, point)) return;
  int subItem = 0;
  int item = hitTestRow(hwnd, state, point, &subItem);
  // A press below the last row gives item -1, and selectOnly then clears every selection while
  // leaving focus where it was.
  selectOnly(hwnd, state, item);
  ensureVisible(hwnd, state, item);
  // The row, column and point are kept so that penUp can report the click. Capture keeps the
  // pen-up coming here even when the pen lifts outside the window.
  state.penDownItem = item;
  state.penDownSubItem = subItem;
  state.penDownPoint = point;
  SetCapture(hwnd);
}

// The click is reported when the pen lifts, for the row under the pen-down.
void penUp(HWND hwnd, ListViewState& state) {
  // While a scroll-bar drag is under way, the pen-up ends the drag and reports no click.
  if (state.scrollAction != ScrollAction::None) {
    scrollBarPenUp(hwnd, state);
    return;
  }
  // -2 means there is no pending pen-down, and WM_CAPTURECHANGED sets it too. -1 is a real press
  // on no row, and it still reports NM_CLICK with iItem -1.
  if (state.penDownItem == -2) return;
  NMITEMACTIVATE click{};
  click.iItem = state.penDownItem;
  click.iSubItem = state.penDownSubItem;
  click.ptAction = state.penDownPoint;
  // The press is copied into the record and cleared before the capture is released. ReleaseCapture
  // sends WM_CAPTURECHANGED, which would reset the stored values.
  state.penDownItem = -2;
  if (GetCapture() == hwnd) ReleaseCapture();
  notifyParent(hwnd, click.hdr, NM_CLICK);
  // Activation follows only for a real row, only if the parent's NM_CLICK handling left the window
  // alive, and only with one-click activation set.
  if (click.iItem >= 0 && IsWindow(hwnd) && (state.extendedStyle & LVS_EX_ONECLICKACTIVATE) != 0) {
    NMITEMACTIVATE activate = click;
    notifyParent(hwnd, activate.hdr, LVN_ITEMACTIVATE);
  }
}

// Enter notifies the parent even with no items. Arrow, page, Home and End keys move the focus and
// single selection, clamped to the items. With nothing focused (-1), Up and Down go to row 0, Page
// Down goes to page-1 and Page Up goes to -1-page, which clamps to 0. With 10 visible rows and
// focus on 25 of 30 items, Page Down gives 35, clamped to 29.
void keyDown(HWND hwnd, ListViewState& state, WPARAM key) {
  if (key == VK_RETURN) {
    NMHDR header{};
    notifyParent(hwnd, header, NM_RETURN);
    return;
  }
  auto count = static_cast<int>(state.items.size());
  if (count == 0) return;
  // The page is at least 1 row, so paging still moves in a control too short to show one.
  int page = std::max(1, listLayout(hwnd, state).visibleRows);
  int current = state.focusedItem;
  int target;
  switch (key) {
    case VK_UP: target = current < 0 ? 0 : current - 1; break;
    case VK_DOWN: target = current < 0 ? 0 : current + 1; break;
    case VK_PRIOR: target = current - page; break;
    case VK_NEXT: target = current < 0 ? page - 1 : current + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return;
  }
  target = std::clamp(target, 0, count - 1);
  selectOnly(hwnd, state, target);
  ensureVisible(hwnd, state, target);
}

LRESULT insertColumn(HWND hwnd, ListViewState& state, int index, const LVCOLUMNW* column) {
  if (column == nullptr) return -1;
  // The index is clamped into 0..column count, so -5 inserts first and a huge index appends. The
  // index actually used is returned.
  index = std::clamp(index, 0, static_cast<int>(state.columns.size()));
  ListColumn added;
  if ((column->mask & LVCF_FMT) != 0) added.fmt = column->fmt;
  // Fields missing from the mask keep ListColumn's defaults, and a negative width becomes 0.
  if ((column->mask & LVCF_WIDTH) != 0) added.width = std::max(0, column->cx);
  if ((column->mask & LVCF_TEXT) != 0 && column->pszText != nullptr) added.title = column->pszText;
  state.columns.insert(state.columns.begin() + index, std::move(added));
  // Sub-item texts move right with their columns.
  for (ListItem& item : state.items) {
    // Only items holding a cell at index are shifted, and never at index 0. Column 0's text
    // therefore stays with the item rather than moving to the new first column. Example: cells for
    // columns 0..2 and a new column at 1 become column 0, an empty cell, old 1, old 2.
    if (index > 0 && item.cells && static_cast<int>(item.cells->size()) > index) {
      item.cells->insert(item.cells->begin() + index, ListCell{});
    }
  }
  invalidateList(hwnd, state);
  return index;
}

LRESULT hitTest(HWND hwnd, ListViewState& state, LVHITTESTINFO* info) {
  if (info == nullptr) return -1;
  // A hit on a row is always reported as on the label.
  info->iItem = hitTestRow(hwnd, state, info->pt, &info->iSubItem);
  if (info->iItem >= 0) {
    info->flags = LVHT_ONITEMLABEL;
  } else {
    ListLayout layout = listLayout(hwnd, state);
    // rowsEnd is the y just below the last item at the current scroll. With rows starting at 20,
    // 16-pixel rows, 5 items and topIndex 0, it is 100, so a point at y 120 gets LVHT_BELOW |
    // LVHT_NOWHERE.
    int rowsEnd =
        layout.rows.top + (static_cast<int>(state.items.size()) - state.topIndex) * state.rowHeight;
    info->flags = info->pt.y >= rowsEnd ? LVHT_BELOW | LVHT_NOWHERE : LVHT_NOWHERE;
  }
  return info->iItem;
}

LRESULT itemRect(HWND hwnd, ListViewState& state, int index, RECT* rect) {
  if (rect == nullptr || index < 0 || index >= static_cast<int>(state.items.size())) return FALSE;
  // The caller passes the wanted part (LVIR_*) in rect->left. It must be read before the rect is
  // overwritten.
  LONG part = rect->left;
  *rect = rowRect(listLayout(hwnd, state), state, index);
  if (part == LVIR_LABEL && !state.columns.empty())
    rect->right = rect->left + state.columns[0].width;
  return TRUE;
}

LRESULT setColor(HWND hwnd, ListViewState& state, COLORREF& field, LPARAM color) {
  // Any colour is taken, and TRUE is always returned.
  field = static_cast<COLORREF>(color);
  invalidateList(hwnd, state);
  return TRUE;
}

LRESULT listMessage(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  // wParam is read as a signed index, so a wParam of -1 arrives as -1. LVM_GETNEXTITEM takes that
  // to mean "from the start" and LVM_SETITEMSTATE takes it to mean every item.
  auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (message) {
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(state.items.size());
    // This only reserves capacity, and the item count stays as it was.
    case LVM_SETITEMCOUNT: state.items.reserve(wParam); return TRUE;
    case LVM_INSERTITEMW: return insertItem(hwnd, state, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMW: return setItem(hwnd, state, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMW: return getItem(hwnd, state, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW:
      return setItemText(hwnd, state, index, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMTEXTW:
      return getItemText(hwnd, state, index, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_DELETEITEM: return deleteItem(hwnd, state, index);
    case LVM_DELETEALLITEMS: return deleteAllItems(hwnd, state);
    case LVM_GETITEMSTATE:
      if (index < 0 || index >= static_cast<int>(state.items.size())) return 0;
      // Only the state bits asked for in lParam are returned.
      return state.items[index].state & static_cast<UINT>(lParam);
    case LVM_SETITEMSTATE: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      return item != nullptr ? setItemState(hwnd, state, index, item->state, item->stateMask)
                             : FALSE;
    }
    case LVM_GETNEXTITEM: return nextItem(state, index, lParam);
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(state.items.begin(), state.items.end(),
                           [](const ListItem& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_INSERTCOLUMNW:
      return insertColumn(hwnd, state, index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNWIDTH:
      return index >= 0 && index < static_cast<int>(state.columns.size())
                 ? state.columns[index].width
                 : 0;
    case LVM_SETCOLUMNWIDTH:
      if (index < 0 || index >= static_cast<int>(state.columns.size())) return FALSE;
      state.columns[index].width = std::max(0, GET_X_LPARAM(lParam));
      invalidateList(hwnd, state);
      return TRUE;
    case LVM_GETBKCOLOR: return state.backgroundColor;
    case LVM_SETBKCOLOR: return setColor(hwnd, state, state.backgroundColor, lParam);
    case LVM_GETTEXTCOLOR: return state.textColor;
    case LVM_SETTEXTCOLOR: return setColor(hwnd, state, state.textColor, lParam);
    case LVM_GETTEXTBKCOLOR: return state.textBackgroundColor;
    case LVM_SETTEXTBKCOLOR: return setColor(hwnd, state, state.textBackgroundColor, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return state.extendedStyle;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD previous = state.extendedStyle;
      // A zero wParam replaces every bit. Example: previous 0x21, wParam 0x20 and lParam 0 give
      // 0x01, and 0x21 is returned.
      DWORD mask = wParam != 0 ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      state.extendedStyle = (previous & ~mask) | (static_cast<DWORD>(lParam) & mask);
      invalidateList(hwnd, state);
      return previous;
    }
    case LVM_ENSUREVISIBLE: ensureVisible(hwnd, state, index); return TRUE;
    case LVM_GETTOPINDEX: return state.topIndex;
    case LVM_GETCOUNTPERPAGE: return listLayout(hwnd, state).visibleRows;
    case LVM_SCROLL:
      // The y amount in pixels becomes whole rows, cut toward zero. 40 pixels with 16-pixel rows
      // scrolls 2 rows, and the x amount is not used.
      setTopIndex(hwnd, state, state.topIndex + GET_Y_LPARAM(lParam) / state.rowHeight);
      return TRUE;
    case LVM_GETITEMRECT: return itemRect(hwnd, state, index, reinterpret_cast<RECT*>(lParam));
    case LVM_HITTEST: return hitTest(hwnd, state, reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: invalidateList(hwnd, state); return TRUE;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK listViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // A new state gets its row height from the null font at creation. When no state comes back, the
  // result controlStateFor set is the answer.
  auto* state = controlStateFor<ListViewState>(
      hwnd, message, wParam, lParam,
      [](const CREATESTRUCTW*) {
        auto* made = new ListViewState();
        updateMetrics(*made);
        return made;
      },
      &result);
  if (state == nullptr) return result;
  switch (message) {
    case WM_PAINT: paintListView(hwnd, *state); return 0;
    // Returning 1 leaves the erasing to WM_PAINT, which fills the background itself.
    case WM_ERASEBKGND: return 1;
    case WM_SETREDRAW:
      DefWindowProcW(hwnd, message, wParam, lParam);
      // The state's copy of the redraw flag gates invalidateList and painting. Turning redraw back
      // on repaints the whole window once.
      state->redraw = wParam != 0;
      if (state->redraw) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      updateMetrics(*state);
      // The new font changes the row height and so the page size, so the top row is clamped again.
      setTopIndex(hwnd, *state, state->topIndex);
      invalidateList(hwnd, *state);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_SIZE:
      setTopIndex(hwnd, *state, state->topIndex);
      invalidateList(hwnd, *state);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR header{};
      notifyParent(hwnd, header, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      // The parent's handler may have destroyed the window.
      if (IsWindow(hwnd)) invalidateList(hwnd, *state);
      return 0;
    }
    case WM_LBUTTONDOWN: penDown(hwnd, *state, pointOf(lParam)); return 0;
    case WM_MOUSEMOVE:
      if (state->scrollAction != ScrollAction::None)
        scrollBarPenMove(hwnd, *state, pointOf(lParam));
      return 0;
    case WM_LBUTTONUP: penUp(hwnd, *state); return 0;
    case WM_CAPTURECHANGED:
      // Losing capture, whether to another window or through penUp's ReleaseCapture, drops any
      // pending click and stops a scroll-bar drag and its repeat timer.
      state->penDownItem = -2;
      if (state->scrollAction != ScrollAction::None) {
        state->scrollAction = ScrollAction::None;
        KillTimer(hwnd, kScrollRepeatTimer);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kScrollRepeatTimer) scrollBarTimer(hwnd, *state);
      return 0;
    case WM_KEYDOWN: keyDown(hwnd, *state, wParam); return 0;
    case WM_KEYUP: return 0;
    // The wheel scrolls the rows (the selection stays), three a notch as the desktop's default.
    case WM_MOUSEWHEEL:
      // One notch up (delta 120) gives topIndex - 3 and one notch down gives + 3. A partial delta
      // of 60 gives 1 row, since 3 * 60 / 120 = 1, and setTopIndex clamps the result.
      setTopIndex(hwnd, *state,
                  state->topIndex - kWheelRows * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
      return 0;
    default:
      // The first 0x100 message numbers from LVM_FIRST go to the list view messages, and every
      // other message goes to the default procedure.
      if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
        return listMessage(hwnd, *state, message, wParam, lParam);
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC listViewWindowProc() { return listViewProc; }

}  // namespace controls
