/*
 * Each helper queues a press and then its release at the same place.
 */
#include "tests/support/input.h"

#include "platform/device/device.h"

void tap(POINT at) {
  devicePenDown(at.x, at.y);
  devicePenUp(at.x, at.y);
}

void pressKey(WPARAM key) {
  deviceKeyDown(key);
  deviceKeyUp(key);
}
