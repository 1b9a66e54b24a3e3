// Fitting the desktop window to the display.
#include "platform/device/desktop_scale.h"

#include <algorithm>

namespace {

bool fits(int width, int height, int scale, const DesktopArea& usable, int frameWidth,
          int frameHeight) {
  return width * scale + frameWidth <= usable.width &&
         height * scale + frameHeight <= usable.height;
}

}  // namespace

int fitDesktopScale(int width, int height, int requested, const DesktopArea& usable, int frameWidth,
                    int frameHeight, std::string* note) {
  note->clear();
  int most = requested > 0 ? requested : kMostDefaultScale;
  int scale = most;
  while (scale > 1 && !fits(width, height, scale, usable, frameWidth, frameHeight)) --scale;
  if (requested > 0 && scale < requested) {
    *note = "qvdict: --scale " + std::to_string(requested) + " does not fit the desktop (" +
            std::to_string(usable.width) + "x" + std::to_string(usable.height) +
            " usable); using " + std::to_string(scale) + ".";
  }
  return scale;
}

DesktopArea placeDesktopWindow(int windowWidth, int windowHeight, const DesktopArea& usable,
                               int frameLeft, int frameTop, int frameRight, int frameBottom) {
  int outerWidth = frameLeft + windowWidth + frameRight;
  int outerHeight = frameTop + windowHeight + frameBottom;
  int outerX = usable.x + (usable.width - outerWidth) / 2;
  int outerY = usable.y + (usable.height - outerHeight) / 2;
  outerX = std::max(std::min(outerX, usable.x + usable.width - outerWidth), usable.x);
  outerY = std::max(std::min(outerY, usable.y + usable.height - outerHeight), usable.y);
  return DesktopArea{outerX + frameLeft, outerY + frameTop, windowWidth, windowHeight};
}
