// Setting the device up, the backend, input injection and running messages for tests.
#include <algorithm>

#include "platform/device/device.h"
#include "platform/device/device_state.h"
#include "platform/device/headless_backend.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface_dc.h"
#include "platform/machine/machine_state.h"
#include "platform/system/resources.h"
#include "platform/window/window_state.h"

namespace {

// Stored as the machine's refresh hook during set-up; it passes no force, so the bar is redrawn
// only when the title or the shown minute has changed since the last drawing.
void refreshNavigationBarWhenChanged() { deviceRefreshNavigationBar(); }

}  // namespace

Device& device() {
  // Never destroyed: the process may end from anywhere.
  static Device* d = new Device;
  return *d;
}

// The headless pointer is cleared first, so the script runner and scriptFail stop reaching a
// backend the machine no longer uses; no virtual-time backend is passed along with the new one.
void deviceUseBackend(std::unique_ptr<Backend> backend) {
  device().headless = nullptr;
  machineUseBackend(std::move(backend), nullptr);
}

void deviceSetUp(const DeviceSetup& setup) {
  resetWindowManager();
  auto headless = std::make_unique<HeadlessBackend>();
  // The raw pointer is taken before ownership moves to the machine, because the unique_ptr is
  // empty after the move.
  device().headless = headless.get();
  VirtualTimeBackend* virtualTime = headless.get();
  machineUseBackend(std::move(headless), virtualTime);
  Machine& m = machine();
  setDrawingScale(setup.scale);
  // Read back from drawingScale() rather than taken from setup.scale, so the machine records the
  // scale that drawing actually uses.
  m.scale = drawingScale();
  m.screen = Surface(setup.width, setup.height, pixelFromColor(kDesktopColor), m.scale);
  setScreenSurface(&m.screen);
  updateEveryClip();
  m.refreshNavigationBar = refreshNavigationBarWhenChanged;
  // Forced, because the new screen is blank while the device record may still hold a title and
  // minute from an earlier set-up.
  deviceRefreshNavigationBar(true);
  registerDeviceClasses();
}

void deviceSetScale(double scale) {
  Machine& m = machine();
  setDrawingScale(scale);
  // Compared with the scale the screen was built with, so an unchanged scale leaves the screen and
  // its pixels as they are.
  if (drawingScale() == m.screen.scale) return;
  m.scale = drawingScale();
  m.screen = Surface(m.screen.width, m.screen.height, pixelFromColor(kDesktopColor), m.scale);
  updateEveryClip();
  // Every window shows anew, as if it had just appeared.
  exposeChanges(LayoutSnapshot{});
  deviceRefreshNavigationBar(true);
}

HINSTANCE deviceProgramInstance() { return GetModuleHandleW(nullptr); }

void devicePenDown(int x, int y) { queueInput(InputKind::PenDown, POINT{x, y}, 0); }
void devicePenMove(int x, int y) { queueInput(InputKind::PenMove, POINT{x, y}, 0); }
void devicePenUp(int x, int y) { queueInput(InputKind::PenUp, POINT{x, y}, 0); }
void deviceRightDown(int x, int y) { queueInput(InputKind::RightDown, POINT{x, y}, 0); }
void deviceRightUp(int x, int y) { queueInput(InputKind::RightUp, POINT{x, y}, 0); }
void deviceMiddleDown(int x, int y) { queueInput(InputKind::MiddleDown, POINT{x, y}, 0); }
void deviceMiddleUp(int x, int y) { queueInput(InputKind::MiddleUp, POINT{x, y}, 0); }
void deviceKeyDown(WPARAM virtualKey) {
  // Keys carry the window manager's cursor position, not a point of their own.
  queueInput(InputKind::KeyDown, windowManager().cursor, virtualKey);
}
void deviceKeyUp(WPARAM virtualKey) {
  queueInput(InputKind::KeyUp, windowManager().cursor, virtualKey);
}
void deviceWheel(int x, int y, int delta) {
  // Going through short keeps a negative delta as its 16-bit two's complement, e.g. -120 becomes
  // 0xFF88.
  queueInput(InputKind::Wheel, POINT{x, y}, static_cast<WORD>(static_cast<short>(delta)));
}
void deviceTypeText(std::u16string_view text) {
  // One Char input per UTF-16 unit, so a character outside the basic plane arrives as two, its
  // surrogate pair.
  for (char16_t unit : text) queueInput(InputKind::Char, windowManager().cursor, unit);
}

void deviceComposeText(std::u16string_view text, int cursor) { queueComposition(text, cursor); }

int deviceProcessMessages() {
  int count = 0;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++count;
    // WM_QUIT is counted but not dispatched, and draining goes on past it.
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return count;
}

void deviceWait(std::uint32_t ms) {
  deviceBackend();
  VirtualTimeBackend* virtualTime = machine().virtualTime;
  if (!virtualTime) return;
  // Example: clock 1000, ms 250, end 1250, one timer due at 1100: time advances to 1100, messages
  // run, then with no timer due it advances to 1250, messages run once more and the loop stops.
  std::uint64_t end = virtualTime->clock + ms;
  for (;;) {
    deviceProcessMessages();
    if (virtualTime->clock >= end) break;
    virtualTime->advanceTo(std::min(nextTimerDue(nullptr).value_or(end), end));
  }
}
