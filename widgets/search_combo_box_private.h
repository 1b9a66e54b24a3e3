// The search box's record, for search_combo_box.cpp, search_history_list.cpp and for tests that
// look inside a box.
#pragma once

#include <cstdint>

#include "platform/winapi.h"
#include "widgets/list_containers.h"
#include "widgets/search_combo_box.h"

namespace qvdict::widgets {

// Arrow states, also the index of the cell of bitmap 7200 drawn.
inline constexpr std::int32_t kArrowNormal = 0;
inline constexpr std::int32_t kArrowReleased = 1;
inline constexpr std::int32_t kArrowPressed = 2;

struct SearchComboBox {
  std::int32_t x = 0;  // the box's rectangle in the parent's client coordinates
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  HFONT editFont = nullptr;                   // kept for the box's lifetime
  TextChangedCallback textChanged = nullptr;  // or none
  WNDPROC previousEditProc = nullptr;  // the edit's own procedure, saved when it was subclassed
  std::int32_t textLimit = -1;         // getText's buffer size with the terminator; -1: not set
  std::int32_t arrowState = kArrowNormal;
  HDC listContext = nullptr;     // the list's face, while the list is open: holds listBitmap,
  HBITMAP listBitmap = nullptr;  //   the list font, its pen and brush
  HWND listWindow = nullptr;     // the open list, or none
  std::int32_t listWidth = 0;
  std::int32_t listHeight = 0;
  std::int32_t listRows = 0;         // rows the list shows: all, unless the screen holds fewer
  std::int32_t listFirstRow = 0;     // the top row's place, newest first (the wheel moves it)
  std::int32_t highlightedRow = -1;  // history index of the row under the pen (0 = oldest)
  TextList history;                  // the searches, oldest first
  HWND boxWindow = nullptr;
  HWND editWindow = nullptr;
  std::int32_t textLength = 0;                        // characters in the edit, as last reported
  SearchRequestedCallback searchRequested = nullptr;  // or none
  HWND focusBelow = nullptr;  // where Down and Tab move the keyboard focus, or nowhere
};

}  // namespace qvdict::widgets
