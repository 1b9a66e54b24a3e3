// Kept apart from the backend: the X11 headers define names (None, Status, ...) that clash with
// the device's own.
#include "platform/device/sdl_window_hints.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

void keepWindowAspect(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  XGetWMNormalHints(info.info.x11.display, info.info.x11.window, hints, &supplied);
  hints->flags |= PAspect;
  hints->min_aspect.x = hints->max_aspect.x = width;
  hints->min_aspect.y = hints->max_aspect.y = height;
  XSetWMNormalHints(info.info.x11.display, info.info.x11.window, hints);
  XFree(hints);
  XFlush(info.info.x11.display);
}
