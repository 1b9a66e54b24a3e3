// Label: one line of navy "Tahoma" on the dark ruled ground, in a window of class
// "LabelClassWndClass" exactly as large as its text. Replacing the text re-renders and resizes
// the label, keeping its top-left corner. The label's address is the window's identifier.
// Destroying the window (or its parent) frees the label with its face and text.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

// The label's record (label_private.h).
struct Label;

// Registers "LabelClassWndClass" under the program's instance handle; once, at start-up.
ATOM registerLabelClass();

// Makes a visible label on parent at (x, y) (parent client coordinates) showing text in
// "Tahoma" of fontHeight pixels. The result is heap-allocated and freed with the window.
Label* createLabel(HWND parent, int x, int y, LPCWSTR text, int fontHeight);

// Replaces the text: the label takes the new text's size, keeps its top-left corner and is
// raised above its siblings.
void setText(Label* label, LPCWSTR text);

HWND windowOf(const Label* label);

}  // namespace qvdict::widgets
