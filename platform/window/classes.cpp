// Window classes: the program's, found by (name, instance), and the device's own (null instance).
#include <cstdint>
#include <string_view>

#include "common/ascii.h"
#include "platform/window/window_classes.h"
#include "platform/window/window_state.h"

namespace {

// Class names are compared without the case of ASCII letters.
bool sameClassName(const std::u16string& a, LPCWSTR b) {
  return sameIgnoringAsciiCase(a, std::u16string_view(b));
}

// A name pointer whose value fits in 16 bits is taken as a class atom, not a string.
bool isAtom(LPCWSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// Only classes registered with exactly this instance are considered; a null instance selects the
// device's own classes.
WindowClass* findExact(LPCWSTR name, HINSTANCE instance) {
  for (WindowClass& c : windowManager().classes) {
    if (c.instance != instance) continue;
    if (isAtom(name) ? c.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name))
                     : sameClassName(c.name, name)) {
      return &c;
    }
  }
  return nullptr;
}

}  // namespace

WindowClass* findWindowClass(LPCWSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  if (WindowClass* c = findExact(name, instance)) return c;
  // The program's own class of a name wins over the device's class of the same name.
  return findExact(name, nullptr);
}

// Unlike findWindowClass, the instance is not checked here.
bool classNameMatches(const WindowClass& windowClass, LPCWSTR name) {
  if (isAtom(name))
    return windowClass.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
  return sameClassName(windowClass.name, name);
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  // An atom, an empty or missing name, or a missing procedure cannot be registered.
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
      isAtom(windowClass->lpszClassName) || windowClass->lpszClassName[0] == 0) {
    return 0;
  }
  // Registering the same name, compared without ASCII case, twice for one instance fails with 0.
  if (findExact(windowClass->lpszClassName, windowClass->hInstance)) return 0;
  WindowManager& wm = windowManager();
  WindowClass c;
  c.name = windowClass->lpszClassName;
  c.instance = windowClass->hInstance;
  c.style = windowClass->style;
  c.proc = windowClass->lpfnWndProc;
  c.classExtra = windowClass->cbClsExtra;
  // A negative per-window extra size becomes 0.
  c.windowExtra = windowClass->cbWndExtra > 0 ? windowClass->cbWndExtra : 0;
  c.icon = windowClass->hIcon;
  c.cursor = windowClass->hCursor;
  c.background = windowClass->hbrBackground;
  // Atoms are handed out in increasing order and are not reused here.
  c.atom = wm.nextAtom++;
  wm.classes.push_back(std::move(c));
  return wm.classes.back().atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  if (!className) return FALSE;
  WindowClass* c = findExact(className, instance);
  // A class still used by a live window stays registered.
  if (!c || c->liveWindows > 0) return FALSE;
  windowManager().classes.remove_if([c](const WindowClass& other) { return &other == c; });
  return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
  // Only the arrow cursor is known; any other name yields null.
  if (name != IDC_ARROW) return nullptr;
  return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(32512));
}
