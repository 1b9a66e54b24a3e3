// TitledFrame: a decorative border of bitmap pieces round an area of its parent, with an
// optional bold title set into its top edge. Its window (class "BFC") covers the whole framed
// rectangle but is shaped to the border band and the title, so what the parent draws inside the
// frame shows, and taps inside it reach the windows beneath. The frame belongs to its window:
// destroying the window, or its parent, frees it.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

inline constexpr int kTitledFrameBitmap = 7000;  // corners, a horizontal and a vertical edge piece

// The frame's record (titled_frame_private.h).
struct TitledFrame;

// Registers "BFC" under the program's instance and loads bitmap 7000 of the resource module into
// a memory device context compatible with the main window's. Called once at start-up; a later
// call replaces the bitmap. Without the bitmap the frame draws only its ruled ground and title.
void registerTitledFrameClass(HINSTANCE instance, HWND mainWindow, HMODULE resourceModule);

// Creates and shows the frame at (x, y) in the parent's client coordinates; title may be null.
// The frame lives until its window is destroyed.
TitledFrame* createTitledFrame(HWND parent, int x, int y, int width, int height, LPCWSTR title);

// Destroys the window (and its region), which frees the frame.
void destroyTitledFrame(TitledFrame* frame);

HWND windowOf(const TitledFrame* frame);

}  // namespace qvdict::widgets
