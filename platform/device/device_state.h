// The device's top record (internal to platform/device/): the headless backend and the
// navigation bar as last drawn. The screen, the backend itself and the hooks are in the low
// record (platform/machine/machine_state.h).
#pragma once

#include <string>

struct HeadlessBackend;

struct Device {
  // The backend, when it is the headless one (set by deviceSetUp, cleared by deviceUseBackend).
  // Releasing the backend (machine/) does not clear it: that happens only as the process ends.
  HeadlessBackend* headless = nullptr;

  std::u16string navigationTitle;
  long navigationMinute = -1;
};

Device& device();
