// SearchComboBox: the box the search string is typed into. A white box with a silver border and
// a drop-down arrow (window class "ComboBox", registered under the program's instance so that it
// shadows any other combo box) holds an "edit" in bold "Arial" of the Shift-JIS character set, so
// kana and kanji show. A tap-and-hold in the edit offers "Paste"; on the desktop a middle click
// pastes the text selected in any program where it is clicked; a pen-down on the box outside
// the edit opens the history of earlier searches in a drop-down list ("ComboBoxDropDownClass"),
// and lifting the pen on a row puts that search back into the box.
//
// The box's address is the window identifier of the box window and of the edit, and is kept in
// the GWL_USERDATA of the box window, the edit and the list window. The box belongs to its
// window: destroying the window, or its parent, frees it and closes its list.
#pragma once

#include <cstdint>

#include "platform/winapi.h"

namespace qvdict::widgets {

// Called after every change of the text with the box's textLength; result ignored.
using TextChangedCallback = int (*)(std::int32_t* textLength);
// Called when Enter is pressed in the box; result ignored. The owner decides whether a search
// starts (the main window starts one only while its Search button is enabled).
using SearchRequestedCallback = int (*)();

// Arrow cells of bitmap 7200: 16 x 15 pixels each, side by side.
inline constexpr int kSearchBoxArrowBitmap = 7200;
inline constexpr int kSearchBoxArrowWidth = 16;
inline constexpr int kSearchBoxArrowHeight = 15;

// The history list: rows 15 pixels high from y = 2, newest on top; an empty list is 49 high. A
// list the work area cannot hold shows the rows that fit and scrolls with the wheel.
inline constexpr int kHistoryRowHeight = 15;
inline constexpr int kHistoryFirstRowTop = 2;
inline constexpr int kEmptyHistoryListHeight = 49;
// getText's buffer size when no text limit was set (text limit -1).
inline constexpr int kDefaultSearchTextLimit = 256;

// The box's record (search_combo_box_private.h).
struct SearchComboBox;

// Registers "ComboBox" and "ComboBoxDropDownClass" under the program's instance and loads bitmap
// 7200 of the resource module into a memory DC compatible with the main window's DC; both live
// until the process ends. The history list is owned by mainWindow. Once, at start-up, before any
// box is made.
void registerSearchComboBoxClasses(HWND mainWindow, HMODULE resourceModule);

// Makes a box on parent at (x, y) (parent client coordinates), width x height (height 0: font
// height + 8), its edit with the extra edit styles and a font fontHeight pixels high (2 more
// below 15). The box lives until its window is destroyed.
SearchComboBox* createSearchComboBox(HWND parent, int x, int y, int width, int height,
                                     int fontHeight, DWORD extraEditStyles,
                                     TextChangedCallback textChanged,
                                     SearchRequestedCallback searchRequested = nullptr);

// Sets the buffer size (terminator included) that getText fills at most.
void setTextLimit(SearchComboBox* box, int limit);

// Gives the keyboard focus to the edit.
void focusEdit(SearchComboBox* box);
// Puts `text` in the edit (the history list closes; the text-change callback is told).
void setText(SearchComboBox* box, LPCWSTR text);
// Selects the edit's whole text, so that what is typed next replaces it.
void selectAllText(SearchComboBox* box);

// Copies the text into buffer, which holds at least textLength + 1 characters: at most text
// limit - 1 characters (255 without a limit) and a terminator. Returns the characters copied.
int getText(SearchComboBox* box, LPWSTR buffer);

// Appends text to the history: 0, or -1 (and nothing changes) when an equal entry (unit by unit,
// case-sensitive) is already there.
int addToHistory(SearchComboBox* box, LPCWSTR text);

// The characters in the edit, as last reported to the text-change callback.
int textLengthOf(const SearchComboBox* box);

// Down and Tab in the edit give the keyboard focus to `below` (the result list), when it takes
// it; Escape empties the edit.
void setFocusBelow(SearchComboBox* box, HWND below);
// The box's own window (the edit and the arrow are inside it); the focus given to it goes to the
// edit.
HWND windowOf(const SearchComboBox* box);

}  // namespace qvdict::widgets
