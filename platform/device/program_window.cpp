// The program's main window as the desktop sees it: the window its title shows and its close box
// closes, and the program's icon.
#include <utility>

#include "platform/device/device.h"
#include "platform/system/process.h"
#include "platform/window/window_state.h"

HWND deviceProgramWindow() {
  WindowManager& wm = windowManager();
  // The active window's first owner (a pop-up such as a message box belongs to it) ...
  Window* window = findWindow(wm.active);
  while (window && window->owner && findWindow(window->owner)) window = findWindow(window->owner);
  if (window) return window->handle;
  // ... else the topmost visible window that no other window owns.
  for (HWND hwnd : wm.topLevel) {
    Window* candidate = findWindow(hwnd);
    if (candidate && !candidate->owner && (candidate->style & WS_VISIBLE)) return hwnd;
  }
  return nullptr;
}

void deviceCloseProgram() {
  if (HWND main = deviceProgramWindow()) {
    PostMessageW(main, WM_CLOSE, 0, 0);
    return;
  }
  deviceExitProcess(0);
}

namespace {

DeviceIcon& programIcon() {
  static auto* icon = new DeviceIcon;
  return *icon;
}

}  // namespace

void deviceSetProgramIcon(DeviceIcon icon) {
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.pixels.size() != static_cast<std::size_t>(icon.width) * icon.height)
    icon = DeviceIcon{};
  programIcon() = std::move(icon);
}

const DeviceIcon& deviceProgramIcon() { return programIcon(); }
