// The label's record, for label.cpp and for tests that look inside a label.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winapi.h"
#include "widgets/label.h"

namespace qvdict::widgets {

struct Label {
  HWND window = nullptr;
  HDC faceContext = nullptr;     // holds faceBitmap
  HBITMAP faceBitmap = nullptr;  // width x height, the text on its ground
  std::u16string text;
  std::int32_t width = 0;  // the text's extent in the label font, also the window's size
  std::int32_t height = 0;
  std::int32_t fontHeight = 0;  // the lfHeight used: -(pixel height given at creation)
};

}  // namespace qvdict::widgets
