// The progress window's record, for progress_window.cpp and for tests that look inside it.
#pragma once

#include <string>

#include "platform/winapi.h"
#include "widgets/popup_frame.h"
#include "widgets/progress_window.h"

namespace qvdict::widgets {

struct ProgressWindow {
  HWND panel = nullptr;  // the "PWClass" window, child of the owner; its identifier is this object
  HWND bar = nullptr;    // the "msctls_progress32" child of the panel
  OwnedPopupFrame frame;
  int total = 0;  // the count that stands for 100 %
  std::u16string text;
};

}  // namespace qvdict::widgets
