// The titled frame's record, for titled_frame.cpp and for tests that look inside a frame.
#pragma once

#include <optional>
#include <string>

#include "platform/winapi.h"
#include "widgets/titled_frame.h"

namespace qvdict::widgets {

struct TitledFrame {
  int width = 0;
  int height = 0;
  HWND window = nullptr;
  std::optional<std::u16string> title;  // none without a title
  int titleWidth = 0;                   // text width in the title font + 8; 0 without a title
  int topInset = 0;                     // 6 with a title, 0 without: the row of the top edge
};

}  // namespace qvdict::widgets
