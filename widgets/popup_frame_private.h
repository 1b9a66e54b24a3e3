// The pop-up frame's record, for popup_frame.cpp and for tests that look inside a frame.
#pragma once

#include <string>

#include "platform/winapi.h"
#include "widgets/popup_frame.h"

namespace qvdict::widgets {

// Caption and close-box states.
inline constexpr int kPopupNormal = 0;
inline constexpr int kPopupOver = 1;
inline constexpr int kPopupPressed = 2;

struct PopupFrame {
  int width = 0;          // the pop-up window's width
  int captionHeight = 0;  // rows of the caption for stylus tracking
  std::u16string title;   // at most 255 characters
  int captionState = kPopupNormal;
  int closeBoxState = kPopupNormal;
  RECT closeBox{};        // (width - 25, 4, width - 6, 18)
  HWND window = nullptr;  // the pop-up window drawn into
};

}  // namespace qvdict::widgets
