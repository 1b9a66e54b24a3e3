// PushButton: the library's text button, 22 pixels high and as wide as its bold label plus 14
// pixels on either side, drawn from the face pieces of bitmap 4 of the resource module. It
// clicks audibly (sound 2 on pen-down, 6 on pen-up) and reports a tap, or the Enter key, to its
// owner through a click callback. Window class "ButtonClassWndClass", registered under the
// resource module's handle; the window's identifier is the button's address.
#pragma once

#include <cstdint>

#include "platform/winapi.h"

namespace qvdict::widgets {

// A click callback: no arguments, result ignored. It is the last thing the button's handler
// does, so the owner may destroy the button inside it.
using ClickCallback = int (*)();

// The face shown: column 30 * state of bitmap 4 (Disabled: column 90).
enum class PushButtonState : std::int32_t {
  Normal = 0,
  Released = 1,
  Pressed = 2,
  Disabled = -1,
};

inline constexpr int kPushButtonHeight = 22;
// Width of one face in bitmap 4, and of its left end, middle and right end slices.
inline constexpr int kPushButtonFaceWidth = 30;
inline constexpr int kPushButtonSliceWidth = 10;
// Pixels left free on either side of the label.
inline constexpr int kPushButtonLabelMargin = 14;
// How long the button shows its pressed face when the Enter key clicks it.
inline constexpr DWORD kPushButtonKeyDelayMs = 150;

struct PushButton {
  HWND window;
  HDC faceContext;     // holds faceBitmap, the button font and a transparent background mode
  HBITMAP faceBitmap;  // width x height, the face as last rendered
  PushButtonState state;
  std::int32_t width;   // label width + 28
  std::int32_t height;  // always 22
  bool enabled;
  WCHAR* label;           // owned copy
  WCHAR* explanation;     // owned copy, or null; not shown anywhere yet
  ClickCallback onClick;  // or null
};

// Registers "ButtonClassWndClass" under resourceModule and loads the face pieces (bitmap 4)
// into a memory DC compatible with mainWindow's DC; both live until the process ends. Once, at
// start-up, before any button is made.
ATOM registerPushButtonClass(HWND mainWindow, HINSTANCE resourceModule);

// Makes a button on parent at (x, y) (parent client coordinates), sized from label in bold
// "Tahoma" of fontHeight pixels, in the Released state, enabled and shown. explanation may be
// null. The result is heap-allocated (new); see destroyPushButton.
PushButton* createPushButton(HWND parent, int x, int y, LPCWSTR label, int fontHeight,
                             ClickCallback onClick, LPCWSTR explanation);

// Destroys the window and releases the font, the face DC and bitmap and the texts. The owner
// then deletes the object itself.
void destroyPushButton(PushButton* button);

// Enabled: Normal face; disabled: the disabled face, and pen and keys do nothing.
void setEnabled(PushButton* button, bool enabled);

// Gives the keyboard focus to the button, so that Enter clicks it.
void takeFocus(PushButton* button);

}  // namespace qvdict::widgets
