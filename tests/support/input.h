// Stylus and key input for tests, as the device delivers it. The events wait in the queue until
// the program takes them: a test runs them with deviceProcessMessages, or a modal loop started
// afterwards (a message box, a pop-up menu) takes them as a person's input.
#pragma once

#include "platform/winapi.h"

// Pen down and up at a screen point.
void tap(POINT at);

// Key down and up.
void pressKey(WPARAM key);
