// Fitting the desktop window to the display.
#include "platform/device/desktop_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The largest multiple of kDefaultScaleStep (at least 1) at which the window, frame included,
// takes at most `share` of the usable area. Computed in floating point: a requested scale may be
// as large as the command line can write.
double largestFitting(int width, int height, const DesktopArea& usable, int frameWidth,
                      int frameHeight, double share) {
  // How many screen widths (and heights) fit in `share` of the usable area less the frame. For
  // example, a 240×320 screen, a 1920×1080 area, share 0.85 and a 30-pixel frame height give
  // across 6.8 and down 2.775, hence 2.5.
  double across = (usable.width * share - frameWidth) / width;
  double down = (usable.height * share - frameHeight) / height;
  double most = std::min({across, down, kMostScale});
  // Rounded down to a step, and at least 1 even when the window does not fit.
  return std::max(1.0, std::floor(most / kDefaultScaleStep) * kDefaultScaleStep);
}

bool fits(int width, int height, double scale, const DesktopArea& usable, int frameWidth,
          int frameHeight) {
  // Fractional scales give partial pixels; the window's size is rounded up before it is compared.
  return std::ceil(width * scale) + frameWidth <= usable.width &&
         std::ceil(height * scale) + frameHeight <= usable.height;
}

}  // namespace

std::string scaleText(double scale) {
  char text[64];
  // %.15g drops trailing zeros: 3 becomes "3" and 2.5 becomes "2.5".
  std::snprintf(text, sizeof text, "%.15g", scale);
  return text;
}

double boundScale(int width, int height, double requested, std::string* note) {
  note->clear();
  // The scale at which width × height × scale² equals kMostDevicePixels. For 240×320 this is about
  // 29.6, so kMostScale applies.
  double most = std::sqrt(kMostDevicePixels / (static_cast<double>(width) * height));
  most = most >= kMostScale
             ? kMostScale
             : std::max(1.0, std::floor(most / kDefaultScaleStep) * kDefaultScaleStep);
  // A request within the bound comes back unchanged, fractional ones too, with the note left
  // empty.
  if (requested <= most) return requested;
  *note = "qvdict: --scale " + scaleText(requested) + " does not fit (at most " + scaleText(most) +
          " for a " + std::to_string(width) + "x" + std::to_string(height) + " screen); using " +
          scaleText(most) + ".";
  return most;
}

double fitDesktopScale(int width, int height, double requested, const DesktopArea& usable,
                       int frameWidth, int frameHeight, std::string* note) {
  note->clear();
  // Zero or a negative request asks for the default.
  if (requested <= 0)
    return largestFitting(width, height, usable, frameWidth, frameHeight, kComfortableShare);
  // A request below 1 is raised to 1 without a note, since the note is written only when the scale
  // is reduced.
  double scale = std::clamp(requested, 1.0, kMostScale);
  if (!fits(width, height, scale, usable, frameWidth, frameHeight))
    scale = std::min(scale, largestFitting(width, height, usable, frameWidth, frameHeight, 1.0));
  if (scale < requested) {
    *note = "qvdict: --scale " + scaleText(requested) + " does not fit the desktop (" +
            std::to_string(usable.width) + "x" + std::to_string(usable.height) +
            " usable); using " + scaleText(scale) + ".";
  }
  return scale;
}

DesktopArea placeDesktopWindow(int windowWidth, int windowHeight, const DesktopArea& usable,
                               int frameLeft, int frameTop, int frameRight, int frameBottom) {
  int outerWidth = frameLeft + windowWidth + frameRight;
  int outerHeight = frameTop + windowHeight + frameBottom;
  int outerX = usable.x + (usable.width - outerWidth) / 2;
  int outerY = usable.y + (usable.height - outerHeight) / 2;
  // The right and bottom edges are clamped first, then the left and top, so the top-left wins when
  // the window is larger than the area.
  outerX = std::max(std::min(outerX, usable.x + usable.width - outerWidth), usable.x);
  outerY = std::max(std::min(outerY, usable.y + usable.height - outerHeight), usable.y);
  return DesktopArea{outerX + frameLeft, outerY + frameTop, windowWidth, windowHeight};
}
