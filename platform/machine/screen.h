// What the window manager asks of the device (internal to platform/).
#pragma once

#include "platform/gdi/region.h"

// The screen below the navigation bar, where windows show.
Region screenWindowArea();
// Paints screen that no window covers any more.
void fillDesktop(const Region& region);
// The queue went idle: run the idle hooks, bring the navigation bar up to date and present the
// screen.
void deviceIdle();
// GetMessageW found nothing and no input will ever come: the run is over (exit code 0). On a
// device without an input source (tests) this is a fault and aborts.
[[noreturn]] void deviceInputEnded();
