// The device's one record (internal to platform/device/): the screen, the backend and the
// navigation bar as last drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device/backend.h"
#include "platform/device/device.h"
#include "platform/gdi/surface.h"

struct HeadlessBackend;

struct Device {
  Surface screen{240, 320};
  std::unique_ptr<Backend> backend;
  HeadlessBackend* headless = nullptr;  // the backend, when it is the headless one
  // Started by deviceMain: the end of input ends the run instead of being a fault.
  bool running = false;
  int scale = 2;

  // Hooks of other modules; kept across deviceSetUp.
  FindForeignWindowHook findForeignWindow = nullptr;
  RaiseForeignWindowHook raiseForeignWindow = nullptr;
  std::vector<void (*)()> idleHooks;

  std::u16string navigationTitle;
  long navigationMinute = -1;
};

Device& device();
// Releases the backend (before the process ends).
void releaseBackend();
