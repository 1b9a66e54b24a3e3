// The list view's items: inserting, texts (stored or asked of the parent), states, deleting.
#include <algorithm>

#include "platform/controls/list_view_state.h"

namespace controls {

namespace {

// The size of the buffer LVN_GETDISPINFOW offers.
constexpr int kDisplayTextBuffer = 260;

bool validIndex(const ListViewState& state, int index) {
  return index >= 0 && index < static_cast<int>(state.items.size());
}

ListCell& cellOf(ListItem& item, int subItem) {
  // The cell vector is made on first use and grown so that subItem exists. Example: one cell and
  // subItem 3 give four cells, with the new ones unset. subItem must not be negative.
  if (!item.cells) item.cells = std::make_unique<std::vector<ListCell>>();
  if (static_cast<int>(item.cells->size()) <= subItem) item.cells->resize(subItem + 1);
  return (*item.cells)[subItem];
}

void storeText(ListItem& item, int subItem, LPCWSTR text) {
  // The first column's callback needs no cell: the item's flag says it (a list of many rows
  // asked of the parent holds nothing else per row).
  if (subItem == 0 && text == LPSTR_TEXTCALLBACKW && !item.cells) {
    item.textCallback = true;
    return;
  }
  ListCell& cell = cellOf(item, subItem);
  cell.set = true;
  cell.callback = text == LPSTR_TEXTCALLBACKW;
  // A null text stores an empty string. A callback cell keeps no text.
  cell.text = (cell.callback || text == nullptr) ? std::u16string() : std::u16string(text);
  // The item flag follows column 0's cell, so cellText's fallback agrees with it.
  if (subItem == 0) item.textCallback = cell.callback;
}

// index must be valid on entry. The parent either fills the zeroed 260-character buffer or points
// pszText at its own string, and the last buffer slot is forced to 0.
std::u16string askParentForText(HWND hwnd, ListViewState& state, int index, int subItem) {
  WCHAR buffer[kDisplayTextBuffer] = {};
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.iSubItem = subItem;
  info.item.pszText = buffer;
  info.item.cchTextMax = kDisplayTextBuffer;
  info.item.lParam = state.items[index].lParam;
  notifyParent(hwnd, info.hdr, LVN_GETDISPINFOW);
  buffer[kDisplayTextBuffer - 1] = 0;
  LPCWSTR answer = info.item.pszText;
  std::u16string text = (answer == nullptr || answer == LPSTR_TEXTCALLBACKW)
                            ? std::u16string()
                            : std::u16string(answer);
  // With LVIF_DI_SETITEM the answer is stored, so later reads stop asking. The index is checked
  // again because the parent ran code during the notification.
  if ((info.item.mask & LVIF_DI_SETITEM) != 0 && validIndex(state, index))
    storeText(state.items[index], subItem, text.c_str());
  return text;
}

void copyOut(const std::u16string& text, LPWSTR buffer, int size, int* copied) {
  *copied = 0;
  if (buffer == nullptr || size <= 0) return;
  // At most size-1 characters are copied, plus the terminator. Ten characters into a 4-character
  // buffer give 3 characters and a count of 3. With a null buffer or a size of 0 or less, nothing
  // is copied and the count is 0.
  int count = std::min(static_cast<int>(text.size()), size - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
  *copied = count;
}

void notifyItemChanged(HWND hwnd, const ListViewState& state, int index, UINT oldBits,
                       UINT newBits) {
  NMLISTVIEW change{};
  change.iItem = index;
  change.uNewState = newBits;
  change.uOldState = oldBits;
  change.uChanged = LVIF_STATE;
  change.lParam = state.items[index].lParam;
  notifyParent(hwnd, change.hdr, LVN_ITEMCHANGED);
}

// Sets one item's state bits; keeps focusedItem in step. True when they changed.
bool changeItemState(HWND hwnd, ListViewState& state, int index, UINT newBits) {
  ListItem& item = state.items[index];
  UINT oldBits = item.state;
  if (oldBits == newBits) return false;
  // The state is kept in 8 bits, so higher bits in newBits are not stored.
  item.state = static_cast<std::uint8_t>(newBits);
  // focusedItem mirrors the LVIS_FOCUSED bit. The parent is told only after both are updated, so
  // its handler sees the new state.
  if ((newBits & LVIS_FOCUSED) != 0)
    state.focusedItem = index;
  else if (state.focusedItem == index)
    state.focusedItem = -1;
  notifyItemChanged(hwnd, state, index, oldBits, newBits);
  return true;
}

// Each matching item other than keep loses the bits, with one LVN_ITEMCHANGED for each. A keep of
// -1 clears them from every item.
bool clearBitsExcept(HWND hwnd, ListViewState& state, UINT bits, int keep) {
  bool changed = false;
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
    if (i != keep && (state.items[i].state & bits) != 0) {
      changed |= changeItemState(hwnd, state, i, state.items[i].state & ~bits);
    }
  }
  return changed;
}

// Keeps focus on one item and, with LVS_SINGLESEL, the selection on one item. The previously
// focused item loses focus first, then other selections are cleared, then this item changes, and
// the notifications arrive in that order.
bool applyState(HWND hwnd, ListViewState& state, int index, UINT bits, UINT mask) {
  bool changed = false;
  UINT newBits = (state.items[index].state & ~mask) | (bits & mask);
  if ((newBits & LVIS_FOCUSED) != 0 && state.focusedItem != index &&
      validIndex(state, state.focusedItem)) {
    changed |= changeItemState(hwnd, state, state.focusedItem,
                               state.items[state.focusedItem].state & ~LVIS_FOCUSED);
  }
  if ((newBits & LVIS_SELECTED) != 0 && hasStyle(hwnd, LVS_SINGLESEL)) {
    changed |= clearBitsExcept(hwnd, state, LVIS_SELECTED, index);
  }
  changed |= changeItemState(hwnd, state, index, newBits);
  return changed;
}

}  // namespace

std::u16string cellText(HWND hwnd, ListViewState& state, int index, int subItem) {
  // A stored cell decides first: a callback cell asks the parent and a set cell gives its text. An
  // unset or missing cell falls back to the item's callback flag, which asks the parent for any
  // column. Otherwise the text is empty.
  if (!validIndex(state, index)) return {};
  const ListItem& item = state.items[index];
  if (item.cells && subItem >= 0 && subItem < static_cast<int>(item.cells->size())) {
    const ListCell& cell = (*item.cells)[subItem];
    if (cell.callback) return askParentForText(hwnd, state, index, subItem);
    if (cell.set) return cell.text;
  }
  if (item.textCallback) return askParentForText(hwnd, state, index, subItem);
  return {};
}

LRESULT insertItem(HWND hwnd, ListViewState& state, const LVITEMW* item) {
  // Sub-item inserts are refused with -1. iItem is clamped, so a too-large index appends, and the
  // position used is returned.
  if (item == nullptr || item->iSubItem != 0) return -1;
  int index = std::clamp(item->iItem, 0, static_cast<int>(state.items.size()));
  ListItem added;
  if ((item->mask & LVIF_PARAM) != 0) added.lParam = item->lParam;
  if ((item->mask & LVIF_TEXT) != 0 && item->pszText != nullptr) storeText(added, 0, item->pszText);
  state.items.insert(state.items.begin() + index, std::move(added));
  // The focus index moves before the state is applied, so applyState unfocuses the right row.
  // Example: focus on 2 and an insert at 1 move the focus to 3.
  if (state.focusedItem >= index) ++state.focusedItem;
  if ((item->mask & LVIF_STATE) != 0) applyState(hwnd, state, index, item->state, item->stateMask);
  invalidateList(hwnd, state);
  return index;
}

LRESULT setItem(HWND hwnd, ListViewState& state, const LVITEMW* item) {
  if (item == nullptr || !validIndex(state, item->iItem) || item->iSubItem < 0) return FALSE;
  ListItem& target = state.items[item->iItem];
  if ((item->mask & LVIF_TEXT) != 0) storeText(target, item->iSubItem, item->pszText);
  // The lParam and state belong to the item, so they are set only through sub-item 0.
  if ((item->mask & LVIF_PARAM) != 0 && item->iSubItem == 0) target.lParam = item->lParam;
  if ((item->mask & LVIF_STATE) != 0 && item->iSubItem == 0)
    applyState(hwnd, state, item->iItem, item->state, item->stateMask);
  invalidateList(hwnd, state);
  return TRUE;
}

LRESULT getItem(HWND hwnd, ListViewState& state, LVITEMW* item) {
  if (item == nullptr || !validIndex(state, item->iItem)) return FALSE;
  if ((item->mask & LVIF_TEXT) != 0) {
    int copied = 0;
    // The text may come from the parent through the callback. A too-small buffer gets a truncated,
    // terminated copy.
    copyOut(cellText(hwnd, state, item->iItem, item->iSubItem), item->pszText, item->cchTextMax,
            &copied);
  }
  if ((item->mask & LVIF_PARAM) != 0) item->lParam = state.items[item->iItem].lParam;
  if ((item->mask & LVIF_STATE) != 0)
    item->state = state.items[item->iItem].state & item->stateMask;
  return TRUE;
}

LRESULT setItemText(HWND hwnd, ListViewState& state, int index, const LVITEMW* item) {
  if (item == nullptr || !validIndex(state, index) || item->iSubItem < 0) return FALSE;
  storeText(state.items[index], item->iSubItem, item->pszText);
  invalidateList(hwnd, state);
  return TRUE;
}

LRESULT getItemText(HWND hwnd, ListViewState& state, int index, LVITEMW* item) {
  if (item == nullptr || !validIndex(state, index)) return 0;
  int copied = 0;
  copyOut(cellText(hwnd, state, index, item->iSubItem), item->pszText, item->cchTextMax, &copied);
  // Returns the number of characters copied, not counting the terminator.
  return copied;
}

LRESULT deleteItem(HWND hwnd, ListViewState& state, int index) {
  if (!validIndex(state, index)) return FALSE;
  state.items.erase(state.items.begin() + index);
  // A deleted focused row leaves no focus, and later rows move up one.
  if (state.focusedItem == index)
    state.focusedItem = -1;
  else if (state.focusedItem > index)
    --state.focusedItem;
  // With fewer rows the top row may now be past its maximum, so it is clamped again.
  setTopIndex(hwnd, state, state.topIndex);
  invalidateList(hwnd, state);
  return TRUE;
}

LRESULT deleteAllItems(HWND hwnd, ListViewState& state) {
  state.items.clear();
  // This also releases capacity reserved by LVM_SETITEMCOUNT.
  state.items.shrink_to_fit();
  state.focusedItem = -1;
  state.topIndex = 0;
  invalidateList(hwnd, state);
  return TRUE;
}

LRESULT setItemState(HWND hwnd, ListViewState& state, int index, UINT bits, UINT mask) {
  bool changed = false;
  // Index -1 changes every item directly. The focus bit is stripped, so a mask holding
  // LVIS_FOCUSED clears focus from all items and never sets it.
  if (index == -1) {
    for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
      changed |= changeItemState(hwnd, state, i,
                                 (state.items[i].state & ~mask) | (bits & mask & ~LVIS_FOCUSED));
    }
  } else if (validIndex(state, index)) {
    changed = applyState(hwnd, state, index, bits, mask);
  } else {
    return FALSE;
  }
  if (changed) invalidateList(hwnd, state);
  // TRUE even when nothing changed. FALSE is returned only for an invalid index other than -1.
  return TRUE;
}

void selectOnly(HWND hwnd, ListViewState& state, int index) {
  // Other rows are deselected first, then index is selected and focused, with one repaint. An
  // index of -1 only clears the selection.
  bool changed = clearBitsExcept(hwnd, state, LVIS_SELECTED, index);
  if (validIndex(state, index))
    changed |=
        applyState(hwnd, state, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if (changed) invalidateList(hwnd, state);
}

// Searches forward only, after start, so -1 begins at row 0. It returns the first item holding
// every requested bit. With no flags, it returns simply the next item.
int nextItem(const ListViewState& state, int start, LPARAM flags) {
  UINT wanted = 0;
  if ((flags & LVNI_FOCUSED) != 0) wanted |= LVIS_FOCUSED;
  if ((flags & LVNI_SELECTED) != 0) wanted |= LVIS_SELECTED;
  for (int i = std::max(0, start + 1); i < static_cast<int>(state.items.size()); ++i) {
    if ((state.items[i].state & wanted) == wanted) return i;
  }
  return -1;
}

}  // namespace controls
