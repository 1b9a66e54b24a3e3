// Class look-up (internal to platform/).
#pragma once

#include "platform/window/window_state.h"

// (name, instance) first, then the device's classes (null instance); null when neither exists.
// A name may be a class atom.
WindowClass* findWindowClass(LPCWSTR name, HINSTANCE instance);
bool classNameMatches(const WindowClass& windowClass, LPCWSTR name);
