// The single-line edit control's state and the operations its modules share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/control_common.h"

namespace controls {

inline constexpr int kEditDefaultLimit = 30000;
inline constexpr int kEditNoLimit = 0x7FFFFFFE;

struct EditState {
  std::u16string text;
  // The selection runs between anchor and caret; the caret is its moving end.
  int anchor = 0;
  int caret = 0;
  int limit = kEditDefaultLimit;
  int leftMargin = 1;
  int rightMargin = 1;
  HFONT font = nullptr;
  bool modified = false;
  // Pixels of the text scrolled out at the left.
  int scrollX = 0;
  // x of every caret position from the text's start (text.size() + 1 values) and the line
  // height, for the current text and font.
  std::vector<int> offsets{0};
  int lineHeight = 1;
  bool dragging = false;
  // A Ctrl shortcut was handled on its key-down: the character it may also produce is dropped.
  bool swallowNextChar = false;
  // The input method's text being composed, shown in place of the selection (underlined, its
  // cursor as the caret) until it is committed or dropped; empty when not composing.
  std::u16string composition;
  int compositionCursor = 0;
};

inline int selectionStart(const EditState& s) { return s.anchor < s.caret ? s.anchor : s.caret; }
inline int selectionEnd(const EditState& s) { return s.anchor < s.caret ? s.caret : s.anchor; }

// edit_layout.cpp
// Measures the text again (after the text or the font changed).
void measureText(EditState& state);
// The rectangle the text is drawn in: the client area less border and margins.
RECT textArea(HWND hwnd, const EditState& state);
// The caret position nearest to x (client coordinates).
int positionFromX(HWND hwnd, const EditState& state, int x);
// Scrolls so that the caret is visible (ES_AUTOHSCROLL), or back to the start.
void scrollToCaret(HWND hwnd, EditState& state);
// Whether text of this width fits without horizontal scrolling.
bool fitsWithoutScrolling(HWND hwnd, const EditState& state, int width);
int measureWidth(const EditState& state, std::u16string_view text);

// edit_paint.cpp
void paintEdit(HWND hwnd, EditState& state);

// edit.cpp
// Replaces the selection as the user would (refused past the limit, by a read-only edit, or,
// without ES_AUTOHSCROLL, past the edit's width) and notifies the parent. True if the text
// changed.
bool replaceSelectionByUser(HWND hwnd, EditState& state, std::u16string_view insert);
// Moves the caret (and the anchor unless extending), scrolls and repaints.
void moveCaret(HWND hwnd, EditState& state, int position, bool extend);

// edit_input.cpp
void editKeyDown(HWND hwnd, EditState& state, WPARAM key);
void editChar(HWND hwnd, EditState& state, WCHAR ch);
void editPenDown(HWND hwnd, EditState& state, POINT point);
void editPenMove(HWND hwnd, EditState& state, int x, WPARAM buttons);
void editPenUp(HWND hwnd, EditState& state);
// WM_IME_COMPOSITION: takes the input method's composition and shows it.
void editComposition(HWND hwnd, EditState& state);
void editCut(HWND hwnd, EditState& state);
void editCopy(HWND hwnd, EditState& state);
void editPaste(HWND hwnd, EditState& state);

}  // namespace controls
