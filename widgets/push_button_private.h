// The push button's record, for push_button.cpp and for tests that look inside a button.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winapi.h"
#include "widgets/push_button.h"

namespace qvdict::widgets {

// The face shown: column 30 * state of bitmap 4 (Disabled: column 90).
enum class PushButtonState : std::int32_t {
  Normal = 0,
  Released = 1,
  Pressed = 2,
  Disabled = -1,
};

struct PushButton {
  HWND window = nullptr;
  HDC faceContext = nullptr;     // holds faceBitmap, the button font and a transparent background
  HBITMAP faceBitmap = nullptr;  // width x height, the face as last rendered
  PushButtonState state = PushButtonState::Released;
  std::int32_t width = 0;                   // label width + 28
  std::int32_t height = kPushButtonHeight;  // always 22
  bool enabled = true;
  std::u16string label;
  std::u16string explanation;       // empty when none was given
  ClickCallback onClick = nullptr;  // or none
};

}  // namespace qvdict::widgets
