// How big the desktop window is and where it opens: a scale factor of the device's screen that
// fits the desktop's usable area, and a place wholly inside that area.
#pragma once

#include <string>

// The largest scale the device draws at, on the desktop or headless (a 240 x 320 screen becomes
// 2400 x 3200 pixels): larger requests are reduced to it with a note.
inline constexpr double kMostScale = 10.0;
// The default scale leaves this share of the usable desktop's height and width around the
// window at least, and is a multiple of kDefaultScaleStep.
inline constexpr double kComfortableShare = 0.85;
inline constexpr double kDefaultScaleStep = 0.5;

// A rectangle of the desktop in pixels.
struct DesktopArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A scale as the notes write it: "3", "2.5", "1.25".
std::string scaleText(double scale);

// The most device pixels a screen may have (a 240 x 320 screen at kMostScale has 7.7 million).
inline constexpr double kMostDevicePixels = 64.0 * 1024 * 1024;

// A requested scale for a `width` x `height` screen held to kMostScale and to kMostDevicePixels
// (then a multiple of kDefaultScaleStep, at least 1): a larger one is reduced, with a note in
// *note (left empty otherwise).
double boundScale(int width, int height, double requested, std::string* note);

// The scale for a `width` x `height` screen whose window (with `frameWidth` and `frameHeight`
// pixels of the window manager's frame around it) must fit `usable`. `requested` 0 asks for the
// default: the largest multiple of kDefaultScaleStep whose window takes at most
// kComfortableShare of the usable area. A requested scale (any factor from 1, fractional too)
// that does not fit is reduced to the largest multiple of kDefaultScaleStep that does, with a note
// in *note (left empty otherwise). Never below 1 nor above kMostScale.
double fitDesktopScale(int width, int height, double requested, const DesktopArea& usable,
                       int frameWidth, int frameHeight, std::string* note);

// Where a window of `windowWidth` x `windowHeight` (frame excluded; the frame's `left` and `top`
// parts go before it) opens: centred in `usable`, and moved in so that no part of it, frame
// included, lies outside (the top-left corner wins when it is larger).
DesktopArea placeDesktopWindow(int windowWidth, int windowHeight, const DesktopArea& usable,
                               int frameLeft, int frameTop, int frameRight, int frameBottom);
