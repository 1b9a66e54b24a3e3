// PicButton: the library's small bitmap button. Its look is a strip of four same-sized cells
// (normal, hot, pressed, disabled) copied from a bitmap of the resource module at creation. It
// turns hot when the pointer moves over it and polls the pointer every 10 ms while it is hot,
// and reports a tap or the Enter key through a click callback. Window class
// "PicButtonClassWndClass", registered under the resource module's handle; the button's address
// is the window's identifier and its GWL_USERDATA. The button belongs to its window: destroying
// the window, or its parent, frees it.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

// A click callback: no arguments, result ignored; the last thing the button's handler does.
using ClickCallback = int (*)();

// The button's record (pic_button_private.h).
struct PicButton;

// Period of the pointer poll while a button is hot.
inline constexpr UINT kPicButtonPollMs = 10;

// Registers "PicButtonClassWndClass" under resourceModule; once, at start-up.
ATOM registerPicButtonClass(HINSTANCE resourceModule);

// Makes a button of width x height on parent at (x, y) (parent client coordinates) showing the
// cells of bitmap bitmapId of module, Normal, enabled and shown. A missing bitmap leaves the
// cells unpainted (black). The button lives until its window is destroyed.
PicButton* createPicButton(HWND parent, int x, int y, int width, int height, HINSTANCE module,
                           int bitmapId, ClickCallback onClick, LPCWSTR explanation);

// Normal (enabled) or Disabled; the hot button stays the hot button.
void setEnabled(PicButton* button, bool enabled);

// The one picture button that is hot (the pointer over it, polled), or null.
PicButton* hotPicButton();

HWND windowOf(const PicButton* button);

// The text that explains what the button does ("" when it was made without one).
LPCWSTR explanationOf(const PicButton* button);

}  // namespace qvdict::widgets
