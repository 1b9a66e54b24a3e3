// Label: one line of navy "Tahoma" on the dark ruled ground, in a window of class
// "LabelClassWndClass" exactly as large as its text. Replacing the text re-renders and resizes
// the label, keeping its top-left corner. The label's address is the window's identifier.
// Destroying the window (or its parent) frees the label with its face and text.
#pragma once

#include <cstdint>

#include "platform/winapi.h"

namespace qvdict::widgets {

struct Label {
  HWND window;
  HDC faceContext;     // holds faceBitmap
  HBITMAP faceBitmap;  // width x height, the text on its ground
  WCHAR* text;         // owned copy
  std::int32_t width;  // the text's extent in the label font, also the window's size
  std::int32_t height;
  std::int32_t x;  // position given at creation, parent client coordinates
  std::int32_t y;
  std::int32_t fontHeight;  // the lfHeight used: -(pixel height given at creation)
};

// Registers "LabelClassWndClass" under the program's instance handle; once, at start-up.
ATOM registerLabelClass();

// Makes a visible label on parent at (x, y) (parent client coordinates) showing text in
// "Tahoma" of fontHeight pixels. The result is heap-allocated and freed with the window.
Label* createLabel(HWND parent, int x, int y, LPCWSTR text, int fontHeight);

// Replaces the text: the label takes the new text's size, keeps its top-left corner and is
// raised above its siblings.
void setText(Label* label, LPCWSTR text);

}  // namespace qvdict::widgets
