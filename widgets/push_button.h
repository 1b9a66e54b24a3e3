// PushButton: the library's text button, 22 pixels high and as wide as its bold label plus 14
// pixels on either side, drawn from the face pieces of bitmap 4 of the resource module. It
// clicks audibly (sound 2 on pen-down, 6 on pen-up) and reports a tap, or the Enter key, to its
// owner through a click callback. Window class "ButtonClassWndClass", registered under the
// resource module's handle; the window's identifier is the button's address. The button belongs
// to its window: destroying the window, or its parent, frees it.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

// A click callback: no arguments, result ignored. It is the last thing the button's handler
// does, so the owner may destroy the button inside it.
using ClickCallback = int (*)();

// The button's record (push_button_private.h).
struct PushButton;

inline constexpr int kPushButtonHeight = 22;
// How long the button shows its pressed face when the Enter key clicks it.
inline constexpr DWORD kPushButtonKeyDelayMs = 150;

// Registers "ButtonClassWndClass" under resourceModule and loads the face pieces (bitmap 4)
// into a memory DC compatible with mainWindow's DC; both live until the process ends. Once, at
// start-up, before any button is made.
ATOM registerPushButtonClass(HWND mainWindow, HINSTANCE resourceModule);

// Makes a button on parent at (x, y) (parent client coordinates), sized from label in bold
// "Tahoma" of fontHeight pixels, in the Released state, enabled and shown. explanation may be
// null. The button lives until its window is destroyed.
PushButton* createPushButton(HWND parent, int x, int y, LPCWSTR label, int fontHeight,
                             ClickCallback onClick, LPCWSTR explanation);

// Destroys the window, which frees the button with its font, face and texts.
void destroyPushButton(PushButton* button);

// Enabled: Normal face; disabled: the disabled face, and pen and keys do nothing.
void setEnabled(PushButton* button, bool enabled);

// Gives the keyboard focus to the button, so that Enter clicks it.
void takeFocus(PushButton* button);

HWND windowOf(const PushButton* button);

// The text that explains what the button does ("" when it was made without one).
LPCWSTR explanationOf(const PushButton* button);

}  // namespace qvdict::widgets
