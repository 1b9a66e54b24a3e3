// The device's low record (internal to platform/): the screen, the backend and the hooks of the
// modules above.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/machine/backend.h"
#include "platform/machine/machine.h"

struct Machine {
  Surface screen{240, 320};
  std::unique_ptr<Backend> backend;
  VirtualTimeBackend* virtualTime = nullptr;  // the backend, when it keeps virtual time
  // Started by deviceMain: the end of input ends the run instead of being a fault.
  bool running = false;
  // Device pixels per logical pixel: the scale the screen is drawn at.
  double scale = 1.0;

  // Hooks of other modules; kept across deviceSetUp.
  FindForeignWindowHook findForeignWindow = nullptr;
  RaiseForeignWindowHook raiseForeignWindow = nullptr;
  SendForeignDataHook sendForeignData = nullptr;
  KeyMenuHook keyMenu = nullptr;
  std::vector<void (*)()> idleHooks;
  // Draws the navigation bar again when it changed (platform/device/, set by deviceSetUp).
  void (*refreshNavigationBar)() = nullptr;
};

Machine& machine();
// Runs the device on `backend` from now on; `virtualTime` is the same backend when it keeps
// virtual time, else null.
void machineUseBackend(std::unique_ptr<Backend> backend, VirtualTimeBackend* virtualTime);
// Releases the backend (before the process ends).
void releaseBackend();
