// TitledFrame: a decorative border of bitmap pieces round an area of its parent, with an
// optional bold title set into its top edge. Its window (class "BFC") covers the whole framed
// rectangle but is shaped to the border band and the title, so what the parent draws inside the
// frame shows, and taps inside it reach the windows beneath.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

inline constexpr int kTitledFrameBitmap = 7000;  // corners, a horizontal and a vertical edge piece

struct TitledFrame {
  int x;
  int y;
  int width;
  int height;
  HWND window;
  HRGN region;     // handed to the window, which owns it from then on
  LPWSTR title;    // heap copy, or none
  int titleWidth;  // text width in the title font + 8; 0 without a title
  int topInset;    // 6 with a title, 0 without: the row of the top edge
};

// Registers "BFC" under the program's instance and loads bitmap 7000 of the resource module into
// a memory device context compatible with the main window's. Called once at start-up; a later
// call replaces the bitmap. Without the bitmap the frame draws only its ruled ground and title.
void registerTitledFrameClass(HINSTANCE instance, HWND mainWindow, HMODULE resourceModule);

// Creates and shows the frame at (x, y) in the parent's client coordinates; title may be null.
TitledFrame* createTitledFrame(HWND parent, int x, int y, int width, int height, LPCWSTR title);

// Destroys the window (and its region) and frees the title; the owner then deletes the object.
void destroyTitledFrame(TitledFrame* frame);

}  // namespace qvdict::widgets
