// The screen: the desktop where no window is, and presenting it when the queue goes idle.
#include "platform/machine/screen.h"

#include <vector>

#include "platform/machine/machine_state.h"

Surface& deviceScreen() { return machine().screen; }

RECT deviceWorkArea() {
  return RECT{0, kNavigationBarHeight, machine().screen.width, machine().screen.height};
}

Region screenWindowArea() { return Region(deviceWorkArea()); }

void fillDesktop(const Region& region) {
  Surface& screen = machine().screen;
  std::uint32_t pixel = pixelFromColor(kDesktopColor);
  // The region is clipped to the window area so the desktop colour never paints over the
  // navigation bar, then scaled by the surface's scale before its pixels are written.
  Region area = region.intersected(screenWindowArea()).scaled(screen.scale);
  for (const RECT& r : area.rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) screen.at(x, y) = pixel;
    }
  }
}

void deviceIdle() {
  // The hooks run from a copy, so a hook that calls deviceAddIdleHook cannot reallocate the vector
  // being iterated.
  std::vector<void (*)()> hooks = machine().idleHooks;
  for (void (*hook)() : hooks) hook();
  if (machine().refreshNavigationBar) machine().refreshNavigationBar();
  // Presenting comes last so that whatever the idle hooks and the navigation bar drew is on the
  // screen shown.
  deviceBackend().present(machine().screen);
}
