// The desktop's input as the device's input (internal to platform/device/): SDL events become
// pen, key and text input in screen coordinates. Pure: no window, no device state.
#pragma once

#include <SDL.h>

#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/window_types.h"

enum class DesktopInputKind {
  PenDown,
  PenMove,
  PenUp,
  RightDown,
  RightUp,
  KeyDown,
  KeyUp,
  Text,
  Wheel,
  Composition,
  Close,
  MiddleDown,
  MiddleUp
};

struct DesktopInput {
  DesktopInputKind kind;
  int x = 0;  // screen coordinates (pen, right button and wheel)
  int y = 0;
  WPARAM virtualKey = 0;  // KeyDown, KeyUp
  std::u16string text;    // Text, Composition (empty: composing ended)
  int cursor = 0;         // Composition: the cursor in `text` (UTF-16 units)
  int wheelDelta = 0;     // Wheel: WHEEL_DELTA a notch, positive away from the user
  bool operator==(const DesktopInput&) const = default;
};

enum class PenButton { None, Left, Right };

// What the translation remembers between events.
struct DesktopInputState {
  // Which mouse button holds the pen down: the left one, or the right one (a right click is a
  // pen-down with a right-button press at the same point, which the shell's tap-and-hold takes
  // as the gesture at once).
  PenButton penButton = PenButton::None;
  // The last screen point delivered; moves within the same screen pixel are not delivered again.
  std::optional<POINT> lastPoint;
  // Keys whose key-down was delivered, so that only those get a key-up.
  std::bitset<256> keysDown;
  // The input method is composing: keys that edit (Backspace, Escape, Return, arrows, ...) are
  // the method's until it commits or drops the composition.
  bool composing = false;
  // Where the screen's picture starts in the window (the window may be wider or taller than the
  // picture's aspect), in window pixels.
  int pictureLeft = 0;
  int pictureTop = 0;
};

// A point of the screen's picture (drawn at `scale`) as a screen point: the logical pixel whose
// device pixels hold it (logicalCoordinate, the inverse of how the screen is drawn, so a point
// on a control's drawn edge goes to the control drawn there), and points left of or above the
// picture (a drag with the button held) stay negative. A scale below 1 acts as 1.
POINT screenPointOf(int windowX, int windowY, double scale);

// The device's virtual key for a desktop key, 0 for none. Letters and digits are keys only with
// Ctrl or Alt held (shortcuts, menus); otherwise they arrive as text, since a key would be
// translated into a second character. Printable text never comes from keys: it comes from text
// input.
WPARAM virtualKeyOf(SDL_Keycode key, Uint16 modifiers);

// The device input for one SDL event (none for events that carry no input).
std::vector<DesktopInput> translateDesktopEvent(const SDL_Event& event, double scale,
                                                DesktopInputState& state);
