// The picture button's record, for pic_button.cpp and for tests that look inside a button.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winapi.h"
#include "widgets/pic_button.h"

namespace qvdict::widgets {

// The state is also the strip cell shown.
enum class PicButtonState : std::int32_t {
  Normal = 0,
  Hot = 1,
  Pressed = 2,
  Disabled = 3,
};

struct PicButton {
  HWND window = nullptr;
  HDC stripContext = nullptr;     // holds stripBitmap
  HBITMAP stripBitmap = nullptr;  // (4 x width) x height, the button's own copy of the cells
  PicButtonState state = PicButtonState::Normal;
  std::int32_t width = 0;  // of the button and of one cell
  std::int32_t height = 0;
  bool enabled = true;
  std::u16string explanation;       // empty when none was given
  ClickCallback onClick = nullptr;  // or none
};

}  // namespace qvdict::widgets
