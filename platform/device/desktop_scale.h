// How big the desktop window is and where it opens: a whole scale factor of the device's screen
// that fits the desktop's usable area, and a place wholly inside that area.
#pragma once

#include <string>

// The largest scale the window may have by default.
inline constexpr int kMostDefaultScale = 3;

// A rectangle of the desktop in pixels.
struct DesktopArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The scale for a `width` x `height` screen whose window (with `frameWidth` and `frameHeight`
// pixels of the window manager's frame around it) must fit `usable`. `requested` 0 asks for the
// largest whole factor that fits, at most kMostDefaultScale; a requested scale that does not fit
// is reduced to the largest that does, with a note in *note (left empty otherwise). Never below 1.
int fitDesktopScale(int width, int height, int requested, const DesktopArea& usable, int frameWidth,
                    int frameHeight, std::string* note);

// Where a window of `windowWidth` x `windowHeight` (frame excluded; the frame's `left` and `top`
// parts go before it) opens: centred in `usable`, and moved in so that no part of it, frame
// included, lies outside (the top-left corner wins when it is larger).
DesktopArea placeDesktopWindow(int windowWidth, int windowHeight, const DesktopArea& usable,
                               int frameLeft, int frameTop, int frameRight, int frameBottom);
