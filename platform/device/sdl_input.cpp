// SDL events as the device's pen, key and text input.
#include "platform/device/sdl_input.h"

#include <algorithm>

#include "common/utf8.h"
#include "platform/gdi/surface.h"

namespace {

DesktopInput penInput(DesktopInputKind kind, POINT point) {
  return DesktopInput{kind, point.x, point.y, 0, {}};
}

// The pen follows one button at a time. A left press takes it only while it is free, and a right
// press with the pen free also puts it down, so a right click reaches the device as PenDown
// followed by RightDown. The middle button never touches the pen.
void buttonDown(Uint8 button, POINT point, DesktopInputState& state,
                std::vector<DesktopInput>& inputs) {
  if (button == SDL_BUTTON_LEFT) {
    // A left press while the right button holds the pen is dropped, so the device never sees two
    // PenDowns without a PenUp between them.
    if (state.penButton != PenButton::None) return;
    state.penButton = PenButton::Left;
    inputs.push_back(penInput(DesktopInputKind::PenDown, point));
  } else if (button == SDL_BUTTON_RIGHT) {
    if (state.penButton == PenButton::None) {
      state.penButton = PenButton::Right;
      inputs.push_back(penInput(DesktopInputKind::PenDown, point));
    }
    inputs.push_back(penInput(DesktopInputKind::RightDown, point));
  } else if (button == SDL_BUTTON_MIDDLE) {
    inputs.push_back(penInput(DesktopInputKind::MiddleDown, point));
  }
}

void buttonUp(Uint8 button, POINT point, DesktopInputState& state,
              std::vector<DesktopInput>& inputs) {
  if (button == SDL_BUTTON_LEFT) {
    // A left release lifts the pen only if the left button put it down.
    if (state.penButton != PenButton::Left) return;
    state.penButton = PenButton::None;
    inputs.push_back(penInput(DesktopInputKind::PenUp, point));
  } else if (button == SDL_BUTTON_RIGHT) {
    // RightUp comes before PenUp, the reverse of the press, where PenDown came before RightDown.
    inputs.push_back(penInput(DesktopInputKind::RightUp, point));
    if (state.penButton == PenButton::Right) {
      state.penButton = PenButton::None;
      inputs.push_back(penInput(DesktopInputKind::PenUp, point));
    }
  } else if (button == SDL_BUTTON_MIDDLE) {
    inputs.push_back(penInput(DesktopInputKind::MiddleUp, point));
  }
}

void keyInput(const SDL_KeyboardEvent& key, DesktopInputState& state,
              std::vector<DesktopInput>& inputs) {
  bool down = key.type == SDL_KEYDOWN;
  WPARAM virtualKey = 0;
  if (down) {
    // The lookup is forced as if Ctrl and Alt were held, so a letter still maps when its modifier
    // was let go first. For example, Ctrl+A down delivers 'A'; release Ctrl, then A, and the
    // key-up still maps to 'A'. A plain 'a' also maps to 'A' here, but keysDown['A'] is false, so
    // it is dropped.
    virtualKey = virtualKeyOf(key.keysym.sym, key.keysym.mod);
  } else {
    // The key-up follows the key-down that was delivered, whatever the modifiers are now.
    virtualKey = virtualKeyOf(key.keysym.sym, KMOD_CTRL | KMOD_ALT);
    if (virtualKey && !state.keysDown[virtualKey]) virtualKey = 0;
  }
  if (!virtualKey) return;
  // While composing, the keys that edit belong to the input method (modifiers still count).
  if (down && state.composing && virtualKey != VK_SHIFT && virtualKey != VK_CONTROL &&
      virtualKey != VK_MENU)
    return;
  // Key-downs swallowed while composing are never recorded here, so their key-ups are dropped as
  // well.
  state.keysDown[virtualKey] = down;
  inputs.push_back(DesktopInput{
      down ? DesktopInputKind::KeyDown : DesktopInputKind::KeyUp, 0, 0, virtualKey, {}});
}

}  // namespace

POINT screenPointOf(int windowX, int windowY, double scale) {
  // Written as a negated comparison so that NaN, as well as any factor below 1, falls back to 1.
  if (!(scale >= 1.0)) scale = 1.0;
  return POINT{logicalCoordinate(windowX, scale), logicalCoordinate(windowY, scale)};
}

// Named keys map whatever the modifiers. Letters and digits map only with Ctrl or Alt; without
// them they reach the device through SDL_TEXTINPUT instead.
WPARAM virtualKeyOf(SDL_Keycode key, Uint16 modifiers) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_F10: return VK_F10;
    default: break;
  }
  if (!(modifiers & (KMOD_CTRL | KMOD_ALT))) return 0;
  // SDLK_a to SDLK_z are the contiguous lowercase codes, so SDLK_c gives 'A' + 2 = 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<WPARAM>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WPARAM>('0' + (key - SDLK_0));
  return 0;
}

std::vector<DesktopInput> translateDesktopEvent(const SDL_Event& event, double scale,
                                                DesktopInputState& state) {
  std::vector<DesktopInput> inputs;
  auto pointOf = [&](int windowX, int windowY) {
    // The picture's centring offset is taken off first, so points are counted from the picture's
    // corner, not the window's.
    return screenPointOf(windowX - state.pictureLeft, windowY - state.pictureTop, scale);
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      POINT point = pointOf(event.button.x, event.button.y);
      // Button events update lastPoint too, so a motion to the clicked point right after a click
      // adds no PenMove.
      state.lastPoint = point;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        buttonDown(event.button.button, point, state, inputs);
      else
        buttonUp(event.button.button, point, state, inputs);
      break;
    }
    case SDL_MOUSEMOTION: {
      POINT point = pointOf(event.motion.x, event.motion.y);
      // A motion whose logical point has not changed is dropped.
      if (state.lastPoint && state.lastPoint->x == point.x && state.lastPoint->y == point.y) break;
      state.lastPoint = point;
      inputs.push_back(penInput(DesktopInputKind::PenMove, point));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: keyInput(event.key, state, inputs); break;
    case SDL_MOUSEWHEEL: {
      // Notches turned, away from the user positive; SDL reports a flipped wheel (natural
      // scrolling) with the signs turned, which are turned back here.
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // A wheel event with no vertical notches, such as a purely sideways scroll, produces no
      // input.
      if (notches == 0) break;
      POINT point = pointOf(event.wheel.mouseX, event.wheel.mouseY);
      DesktopInput input{DesktopInputKind::Wheel, point.x, point.y, 0, {}};
      // One notch away from the user gives a delta of 1 × WHEEL_DELTA; two notches towards the
      // user give -2 × WHEEL_DELTA.
      input.wheelDelta = notches * WHEEL_DELTA;
      inputs.push_back(input);
      break;
    }
    case SDL_TEXTINPUT:
      // With Alt held, a letter is the menu's key, not text.
      if (state.keysDown[VK_MENU]) break;
      // Text committed ends composing.
      if (state.composing) {
        state.composing = false;
        // An empty Composition clears the device's composition before the committed text arrives.
        inputs.push_back(DesktopInput{DesktopInputKind::Composition, 0, 0, 0, {}});
      }
      inputs.push_back(DesktopInput{DesktopInputKind::Text, 0, 0, 0, fromUtf8(event.text.text)});
      break;
    case SDL_TEXTEDITING: {
      std::u16string text = fromUtf8(event.edit.text);
      // An empty edit ends composing and is still sent, as an empty Composition; it is ignored
      // only when nothing was being composed.
      if (text.empty() && !state.composing) break;
      state.composing = !text.empty();
      // SDL counts the cursor in characters; the device in UTF-16 units.
      int cursor = 0;
      // Each high surrogate (0xD800 to 0xDBFF) counts as one character but two units. For example,
      // a surrogate pair followed by "x" with start 1 gives a cursor of 2.
      for (int characters = 0; cursor < static_cast<int>(text.size()) &&
                               characters < std::max(0, static_cast<int>(event.edit.start));
           ++characters) {
        bool pair = text[static_cast<std::size_t>(cursor)] >= 0xD800 &&
                    text[static_cast<std::size_t>(cursor)] < 0xDC00;
        cursor += pair ? 2 : 1;
      }
      DesktopInput input{DesktopInputKind::Composition, 0, 0, 0, std::move(text)};
      // Clamped because a trailing unpaired high surrogate can step the cursor past the end of the
      // text.
      input.cursor = std::min(cursor, static_cast<int>(input.text.size()));
      inputs.push_back(std::move(input));
      break;
    }
    case SDL_QUIT: inputs.push_back(DesktopInput{DesktopInputKind::Close, 0, 0, 0, {}}); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE)
        inputs.push_back(DesktopInput{DesktopInputKind::Close, 0, 0, 0, {}});
      break;
    default: break;
  }
  return inputs;
}
