// The search box's drop-down history list (internal to the search box's module): opening,
// rendering, choosing and closing, and the list window's procedure.
#pragma once

#include "platform/winapi.h"
#include "widgets/search_combo_box_private.h"

namespace qvdict::widgets {

inline constexpr WCHAR kHistoryListClassName[] = u"ComboBoxDropDownClass";

// Opens the list under the box (above it when it would pass the bottom of the work area), owned
// by owner. The box has no list open.
void openHistoryList(SearchComboBox* box, HWND owner);

// Closes the list if one is open (its window's last message releases its face); the arrow goes
// back to its normal cell.
void closeHistoryList(SearchComboBox* box);

LRESULT CALLBACK historyListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qvdict::widgets
