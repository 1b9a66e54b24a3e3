// The routine that long work calls to keep the screen alive. (The main window over which the
// pop-ups open is in widgets/widgets_state.h.)
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

// Dispatches every message waiting for the thread (TranslateMessage, DispatchMessageW; no
// accelerators), then yields the rest of the time slice.
void pumpMessages();

}  // namespace qvdict::widgets
