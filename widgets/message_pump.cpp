/*
 * Loops until PeekMessageW finds the queue empty, so messages posted while dispatching run too.
 */
#include "widgets/message_pump.h"

namespace qvdict::widgets {

void pumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Sleep(0);
}

}  // namespace qvdict::widgets
