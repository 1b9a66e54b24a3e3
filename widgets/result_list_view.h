// ResultListView: the rows of a search in a white panel with rounded corners (class "LVCW2")
// holding a report-style "SysListView32" without column headers. Every row has two texts, the
// headword (column 0) and a short gloss (column 1), and a colour index into the widget's colour
// table. The widget keeps the texts itself, or asks a source of the owner's for them; the list
// control asks the widget when it paints.
// Taps on rows, up/down key releases and focus loss reach the owner through one callback. The
// widget belongs to its panel window: destroying the panel, or its parent, frees it.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

// Called with a row number and that row's first text when a row is tapped or a key that moves
// the selection (Up, Down, Home, End, Page Up, Page Down) or Tab is released on the selected row;
// with -1 and no text for a tap on no row; with -2 and no text when the list loses the keyboard
// focus. The text is the widget's own copy, valid until the next call or clearRows. The result
// is ignored.
using ResultSelectionCallback = int (*)(int row, LPCWSTR firstText);

// Writes row `row`'s text of column `column` (0 the headword, 1 the gloss) into `text`: at most
// size - 1 units and a terminator (size is at most 256: a row shows 255 units at most).
using RowTextSource = void (*)(int row, int column, LPWSTR text, int size);

inline constexpr COLORREF kResultGlossGrey = 0x808080;  // second column of rows with colour index 0

// The list's record (result_list_view_private.h).
struct ResultListView;

// Registers "LVCW2" under the given instance (start-up passes the resource module) and makes the
// two row fonts the class shares. A later call makes the fonts afresh.
void registerResultListViewClass(HINSTANCE instance);

// Creates the panel at (x, y) in the parent's client coordinates with the list control inside
// and shows it. The list control does not draw until the first addRow or setRedraw on. The widget
// lives until the panel is destroyed.
ResultListView* createResultListView(HWND parent, int x, int y, int width, int height,
                                     ResultSelectionCallback selectionCallback);

// Appends a colour to the colour table and returns its index (the first appended gets 1).
int addColour(ResultListView* view, COLORREF colour);

// Appends a row; texts longer than 255 characters are cut to 255. With drawing on, the list
// repaints at once.
void addRow(ResultListView* view, LPCWSTR firstText, LPCWSTR secondText, int colourIndex);

// Shows `count` rows of one colour index in place of every row the list had. Nothing is stored
// per row: `source` gives a row's texts whenever the list draws or reports it, so a list of
// thousands of rows costs no more than the rows on screen. Rows added with addRow afterwards
// come after them. With drawing on, the list repaints at once.
void showRowsFrom(ResultListView* view, int count, RowTextSource source, int colourIndex);

// Deletes every row; the colour table stays. No callback.
void clearRows(ResultListView* view);

// Suspends (off) or resumes (on) drawing of the list; on repaints the list at once.
void setRedraw(ResultListView* view, bool on);

// Puts the key-tracking procedure in front of the list control's own: focus handling, the
// callback on focus loss and on up/down key releases. Called once.
void enableKeyTracking(ResultListView* view);

// Up on the first row and Escape give the keyboard focus to `above` (the search box), and a
// character typed in the list goes there and is typed there. Needs the key tracking.
void setFocusAbove(ResultListView* view, HWND above);
// The panel window (the list control is its child); the focus given to it goes to the list
// control.
HWND windowOf(const ResultListView* view);

}  // namespace qvdict::widgets
