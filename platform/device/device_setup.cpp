// Setting the device up, the backend, input injection and running messages for tests.
#include <cstdio>
#include <cstdlib>

#include "platform/device/device.h"
#include "platform/device/device_state.h"
#include "platform/device/headless_backend.h"
#include "platform/device/screen.h"
#include "platform/gdi/surface_dc.h"
#include "platform/system/process.h"
#include "platform/system/resources.h"
#include "platform/window/window_state.h"

Device& device() {
  // Never destroyed: the process may end from anywhere.
  static Device* d = new Device;
  return *d;
}

Backend& deviceBackend() {
  Device& d = device();
  if (!d.backend) {
    auto headless = std::make_unique<HeadlessBackend>();
    d.headless = headless.get();
    d.backend = std::move(headless);
  }
  return *d.backend;
}

void releaseBackend() {
  Device& d = device();
  d.headless = nullptr;
  d.backend.reset();
}

void deviceUseBackend(std::unique_ptr<Backend> backend) {
  Device& d = device();
  d.headless = nullptr;
  d.backend = std::move(backend);
}

void deviceSetUp(const DeviceSetup& setup) {
  resetWindowManager();
  Device& d = device();
  auto headless = std::make_unique<HeadlessBackend>();
  d.headless = headless.get();
  d.backend = std::move(headless);
  d.screen = Surface(setup.width, setup.height, pixelFromColor(kDesktopColor));
  setScreenSurface(&d.screen);
  deviceRefreshNavigationBar(true);
  registerDeviceClasses();
}

void deviceInputEnded() {
  if (device().running) deviceEndRun(0);
  std::fputs("GetMessageW: no input can ever arrive (no input source and no timer)\n", stderr);
  std::abort();
}

HINSTANCE deviceProgramInstance() { return GetModuleHandleW(nullptr); }

void deviceSetForeignWindowHooks(FindForeignWindowHook find, RaiseForeignWindowHook raise) {
  device().findForeignWindow = find;
  device().raiseForeignWindow = raise;
}

void deviceAddIdleHook(void (*hook)()) {
  if (hook) device().idleHooks.push_back(hook);
}

int deviceScale() { return device().scale; }

void devicePenDown(int x, int y) { queueInput(InputKind::PenDown, POINT{x, y}, 0); }
void devicePenMove(int x, int y) { queueInput(InputKind::PenMove, POINT{x, y}, 0); }
void devicePenUp(int x, int y) { queueInput(InputKind::PenUp, POINT{x, y}, 0); }
void deviceRightDown(int x, int y) { queueInput(InputKind::RightDown, POINT{x, y}, 0); }
void deviceRightUp(int x, int y) { queueInput(InputKind::RightUp, POINT{x, y}, 0); }
void deviceKeyDown(WPARAM virtualKey) { queueInput(InputKind::KeyDown, windowManager().cursor, virtualKey); }
void deviceKeyUp(WPARAM virtualKey) { queueInput(InputKind::KeyUp, windowManager().cursor, virtualKey); }
void deviceTypeText(std::u16string_view text) {
  for (char16_t unit : text) queueInput(InputKind::Char, windowManager().cursor, unit);
}

int deviceProcessMessages() {
  int count = 0;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++count;
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return count;
}

void deviceWait(std::uint32_t ms) {
  HeadlessBackend* headless = device().headless;
  if (!headless) return;
  std::uint64_t end = headless->clock + ms;
  for (;;) {
    deviceProcessMessages();
    if (headless->clock >= end) break;
    headless->advanceTo(std::min(nextTimerDue(nullptr).value_or(end), end));
  }
}

void deviceEndRun(int code) {
  // The exit hooks release the backend (registered by deviceMain); without them it goes here.
  releaseBackend();
  deviceExitProcess(static_cast<UINT>(code));
}
