// The desktop's input as the device's: window points as screen points, keys as virtual keys,
// and sequences of SDL events as pen, key and text input.
#include "platform/device/sdl_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of the screen-point table: a position in window pixels, the window's scale and the
// screen point that screenPointOf must return for it.
struct PointCase {
  const char* name;
  int windowX;
  int windowY;
  // A double, so fractional scales such as 2.5 are covered; ScaleBelowOneActsAsOne passes 0 and
  // expects the window point back unchanged.
  double scale;
  POINT expected;
};
// Makes gtest print only the case's name when a parameter is shown in a failure, instead of a dump
// of the struct's bytes.
void PrintTo(const PointCase& c, std::ostream* out) { *out << c.name; }

class ScreenPointOf : public ::testing::TestWithParam<PointCase> {};

TEST_P(ScreenPointOf, DividesByTheScaleRoundingDown) {
  const PointCase& c = GetParam();
  POINT point = screenPointOf(c.windowX, c.windowY, c.scale);
  EXPECT_EQ(point.x, c.expected.x);
  EXPECT_EQ(point.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenPointOf,
    ::testing::Values(PointCase{"Origin", 0, 0, 2, {0, 0}},
                      PointCase{"BothPixelsOfABlock", 1, 1, 2, {0, 0}},
                      PointCase{"LastPixel", 479, 639, 2, {239, 319}},
                      PointCase{"ScaleOne", 7, 8, 1, {7, 8}},
                      PointCase{"ScaleThree", 8, 9, 3, {2, 3}},
                      PointCase{"LeftOfAndAboveTheWindow", -1, -2, 2, {-1, -1}},
                      PointCase{"FurtherLeft", -3, 5, 2, {-2, 2}},
                      PointCase{"ScaleBelowOneActsAsOne", 5, 6, 0, {5, 6}},
                      // At 2.5 logical pixels alternate between 2 and 3
                      // device pixels: [0,3) [3,5) [5,8) [8,10).
                      PointCase{"FractionalFirstPixel", 2, 2, 2.5, {0, 0}},
                      PointCase{"FractionalSecondPixel", 3, 4, 2.5, {1, 1}},
                      PointCase{"FractionalThirdPixel", 5, 7, 2.5, {2, 2}},
                      PointCase{"FractionalLastPixel", 599, 799, 2.5, {239, 319}},
                      PointCase{"FractionalLeftOfTheWindow", -1, -3, 2.5, {-1, -2}}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the key table: an SDL keycode with a modifier mask, and the virtual key expected from
// virtualKeyOf, where 0 means the key gives no key input.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  WPARAM expected;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class VirtualKeyOf : public ::testing::TestWithParam<KeyCase> {};

// Navigation and editing keys map to their virtual keys whatever the modifiers. Letters, digits,
// space and F1 map to 0, since text arrives separately. With Ctrl held, a letter gives its
// uppercase character and a digit its own character.
TEST_P(VirtualKeyOf, MapsTheKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(virtualKeyOf(c.key, c.modifiers), c.expected);
}

// CtrlShiftC shows that Shift does not change a Ctrl letter, and RightWithShift shows that Shift
// leaves the arrows alone; both left and right Shift and Ctrl give the one generic virtual key.
INSTANTIATE_TEST_SUITE_P(
    Table, VirtualKeyOf,
    ::testing::Values(
        KeyCase{"Return", SDLK_RETURN, KMOD_NONE, VK_RETURN},
        KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NONE, VK_RETURN},
        KeyCase{"Up", SDLK_UP, KMOD_NONE, VK_UP}, KeyCase{"Down", SDLK_DOWN, KMOD_NONE, VK_DOWN},
        KeyCase{"Left", SDLK_LEFT, KMOD_NONE, VK_LEFT},
        KeyCase{"RightWithShift", SDLK_RIGHT, KMOD_LSHIFT, VK_RIGHT},
        KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, VK_BACK},
        KeyCase{"Delete", SDLK_DELETE, KMOD_NONE, VK_DELETE},
        KeyCase{"Tab", SDLK_TAB, KMOD_NONE, VK_TAB},
        KeyCase{"Escape", SDLK_ESCAPE, KMOD_NONE, VK_ESCAPE},
        KeyCase{"Home", SDLK_HOME, KMOD_NONE, VK_HOME}, KeyCase{"End", SDLK_END, KMOD_NONE, VK_END},
        KeyCase{"PageUp", SDLK_PAGEUP, KMOD_NONE, VK_PRIOR},
        KeyCase{"PageDown", SDLK_PAGEDOWN, KMOD_NONE, VK_NEXT},
        KeyCase{"LeftShift", SDLK_LSHIFT, KMOD_NONE, VK_SHIFT},
        KeyCase{"RightShift", SDLK_RSHIFT, KMOD_RSHIFT, VK_SHIFT},
        KeyCase{"LeftCtrl", SDLK_LCTRL, KMOD_NONE, VK_CONTROL},
        KeyCase{"RightCtrl", SDLK_RCTRL, KMOD_RCTRL, VK_CONTROL},
        KeyCase{"LetterIsText", SDLK_a, KMOD_NONE, 0},
        KeyCase{"ShiftedLetterIsText", SDLK_q, KMOD_LSHIFT, 0},
        KeyCase{"DigitIsText", SDLK_5, KMOD_NONE, 0},
        KeyCase{"SpaceIsText", SDLK_SPACE, KMOD_NONE, 0}, KeyCase{"CtrlA", SDLK_a, KMOD_LCTRL, 'A'},
        KeyCase{"CtrlZ", SDLK_z, KMOD_RCTRL, 'Z'},
        KeyCase{"CtrlShiftC", SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, 'C'},
        KeyCase{"CtrlZero", SDLK_0, KMOD_LCTRL, '0'}, KeyCase{"CtrlNine", SDLK_9, KMOD_LCTRL, '9'},
        KeyCase{"FunctionKey", SDLK_F1, KMOD_NONE, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts from a zeroed event, so every field the helper does not set is zero. The position is in
// window pixels; the translation divides it by the case's scale.
SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}
SDL_Event down(Uint8 which, int x, int y) { return button(SDL_MOUSEBUTTONDOWN, which, x, y); }
SDL_Event up(Uint8 which, int x, int y) { return button(SDL_MOUSEBUTTONUP, which, x, y); }
// Sets only the absolute position; motion's button state and relative movement stay zero.
SDL_Event motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}
// The modifier mask goes into the keysym, where the translation reads it for Ctrl letters and
// digits.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 modifiers) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = modifiers;
  return event;
}
// The default of no modifiers is what the Ctrl cases use for releasing Ctrl, as SDL reports the
// mask after the change.
SDL_Event keyDown(SDL_Keycode sym, Uint16 modifiers = KMOD_NONE) {
  return key(SDL_KEYDOWN, sym, modifiers);
}
SDL_Event keyUp(SDL_Keycode sym, Uint16 modifiers = KMOD_NONE) {
  return key(SDL_KEYUP, sym, modifiers);
}
// Copies at most one byte less than the buffer, so the zeroed last byte always terminates a long
// string.
SDL_Event text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}
// The cases pass start counted in characters and expect the cursor in UTF-16 units: for "𠮟る",
// start 1 gives cursor 2 and start 2 gives cursor 3.
SDL_Event editing(const char* utf8, int start) {
  SDL_Event event{};
  event.type = SDL_TEXTEDITING;
  std::strncpy(event.edit.text, utf8, sizeof event.edit.text - 1);
  event.edit.start = start;
  return event;
}
SDL_Event quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}
// Only the window sub-event is set, which is all that decides between a close and no input.
SDL_Event windowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

using Kind = DesktopInputKind;
// Expected pen or mouse-button input at a screen point, with no key and no text.
DesktopInput pen(Kind kind, int x, int y) { return DesktopInput{kind, x, y, 0, {}}; }
DesktopInput vk(Kind kind, WPARAM virtualKey) { return DesktopInput{kind, 0, 0, virtualKey, {}}; }
// The text is held as UTF-16 code units, so a character beyond the basic plane takes two.
DesktopInput typed(std::u16string units) {
  return DesktopInput{Kind::Text, 0, 0, 0, std::move(units)};
}
// The cursor is not among the five values the other helpers give, so it is set apart, for
// compositions only.
DesktopInput composing(std::u16string units, int cursor) {
  DesktopInput input{Kind::Composition, 0, 0, 0, std::move(units)};
  input.cursor = cursor;
  return input;
}
DesktopInput closing() { return DesktopInput{Kind::Close, 0, 0, 0, {}}; }

// One sequence of SDL events fed in order through a single state, with every input they give
// flattened into one list; the scale is whole here.
struct SequenceCase {
  const char* name;
  int scale;
  std::vector<SDL_Event> events;
  std::vector<DesktopInput> expected;
};
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

class TranslateDesktopEvent : public ::testing::TestWithParam<SequenceCase> {};

// A fresh state per case, shared across its events, carries hover position, held buttons and
// composing between calls. Each call can give no input (an exposure), one, or two (a right press
// gives PenDown and RightDown).
TEST_P(TranslateDesktopEvent, GivesTheDeviceInput) {
  const SequenceCase& c = GetParam();
  DesktopInputState state;
  std::vector<DesktopInput> inputs;
  for (const SDL_Event& event : c.events) {
    for (DesktopInput& input : translateDesktopEvent(event, c.scale, state))
      inputs.push_back(std::move(input));
  }
  // An ASSERT, so a count mismatch ends the test before the loop indexes past the shorter vector.
  ASSERT_EQ(inputs.size(), c.expected.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const DesktopInput& got = inputs[i];
    const DesktopInput& want = c.expected[i];
    // Equality is DesktopInput's own; the message shows only kind, position and key, not the text
    // or cursor.
    EXPECT_TRUE(got == want) << "input " << i << ": kind " << static_cast<int>(got.kind) << " at "
                             << got.x << "," << got.y << " key " << got.virtualKey
                             << ", expected kind " << static_cast<int>(want.kind) << " at "
                             << want.x << "," << want.y << " key " << want.virtualKey;
  }
}

// Hovering at scale 2 lands (10,10), (11,11), (12,10) and (13,11) on (5,5), (5,5), (6,5) and
// (6,5), and only a change of screen point gives a PenMove. Whichever of left or right is pressed
// first, the inputs are PenDown, RightDown, RightUp, PenUp. While composing, key presses give
// nothing; the committed text gives an empty composition and then the text; afterwards Backspace
// is a key again.
INSTANTIATE_TEST_SUITE_P(
    Table, TranslateDesktopEvent,
    ::testing::Values(
        SequenceCase{"LeftClick",
                     2,
                     {down(SDL_BUTTON_LEFT, 101, 141), up(SDL_BUTTON_LEFT, 101, 141)},
                     {pen(Kind::PenDown, 50, 70), pen(Kind::PenUp, 50, 70)}},
        SequenceCase{"ClickAtScaleThree",
                     3,
                     {down(SDL_BUTTON_LEFT, 299, 5), up(SDL_BUTTON_LEFT, 300, 5)},
                     {pen(Kind::PenDown, 99, 1), pen(Kind::PenUp, 100, 1)}},
        SequenceCase{"HoveringMovesOncePerScreenPixel",
                     2,
                     {motion(10, 10), motion(11, 11), motion(12, 10), motion(13, 11)},
                     {pen(Kind::PenMove, 5, 5), pen(Kind::PenMove, 6, 5)}},
        SequenceCase{
            "DragWithMoves",
            2,
            {down(SDL_BUTTON_LEFT, 20, 20), motion(21, 21), motion(30, 24),
             up(SDL_BUTTON_LEFT, 30, 24)},
            {pen(Kind::PenDown, 10, 10), pen(Kind::PenMove, 15, 12), pen(Kind::PenUp, 15, 12)}},
        SequenceCase{
            "DragOutsideTheWindowStaysNegative",
            2,
            {down(SDL_BUTTON_LEFT, 4, 4), motion(-1, -3), up(SDL_BUTTON_LEFT, -1, -3)},
            {pen(Kind::PenDown, 2, 2), pen(Kind::PenMove, -1, -2), pen(Kind::PenUp, -1, -2)}},
        SequenceCase{"RightClickIsAPenDownWithTheRightButton",
                     2,
                     {down(SDL_BUTTON_RIGHT, 20, 40), up(SDL_BUTTON_RIGHT, 20, 40)},
                     {pen(Kind::PenDown, 10, 20), pen(Kind::RightDown, 10, 20),
                      pen(Kind::RightUp, 10, 20), pen(Kind::PenUp, 10, 20)}},
        SequenceCase{"RightPressWhileTheLeftHoldsThePen",
                     2,
                     {down(SDL_BUTTON_LEFT, 20, 40), down(SDL_BUTTON_RIGHT, 20, 40),
                      up(SDL_BUTTON_RIGHT, 20, 40), up(SDL_BUTTON_LEFT, 20, 40)},
                     {pen(Kind::PenDown, 10, 20), pen(Kind::RightDown, 10, 20),
                      pen(Kind::RightUp, 10, 20), pen(Kind::PenUp, 10, 20)}},
        SequenceCase{"LeftPressWhileTheRightHoldsThePen",
                     2,
                     {down(SDL_BUTTON_RIGHT, 20, 40), down(SDL_BUTTON_LEFT, 20, 40),
                      up(SDL_BUTTON_LEFT, 20, 40), up(SDL_BUTTON_RIGHT, 20, 40)},
                     {pen(Kind::PenDown, 10, 20), pen(Kind::RightDown, 10, 20),
                      pen(Kind::RightUp, 10, 20), pen(Kind::PenUp, 10, 20)}},
        // The middle button is a button of its own (it pastes the selection), never the pen's.
        SequenceCase{"MiddleButtonIsItsOwn",
                     2,
                     {down(SDL_BUTTON_MIDDLE, 8, 8), up(SDL_BUTTON_MIDDLE, 8, 8)},
                     {pen(Kind::MiddleDown, 4, 4), pen(Kind::MiddleUp, 4, 4)}},
        SequenceCase{"ReturnKey",
                     2,
                     {keyDown(SDLK_RETURN), keyUp(SDLK_RETURN)},
                     {vk(Kind::KeyDown, VK_RETURN), vk(Kind::KeyUp, VK_RETURN)}},
        SequenceCase{
            "RepeatedBackspace",
            2,
            {keyDown(SDLK_BACKSPACE), keyDown(SDLK_BACKSPACE), keyUp(SDLK_BACKSPACE)},
            {vk(Kind::KeyDown, VK_BACK), vk(Kind::KeyDown, VK_BACK), vk(Kind::KeyUp, VK_BACK)}},
        SequenceCase{
            "LetterComesAsTextOnly", 2, {keyDown(SDLK_a), text("a"), keyUp(SDLK_a)}, {typed(u"a")}},
        SequenceCase{"CtrlC",
                     2,
                     {keyDown(SDLK_LCTRL, KMOD_LCTRL), keyDown(SDLK_c, KMOD_LCTRL),
                      keyUp(SDLK_c, KMOD_LCTRL), keyUp(SDLK_LCTRL)},
                     {vk(Kind::KeyDown, VK_CONTROL), vk(Kind::KeyDown, 'C'), vk(Kind::KeyUp, 'C'),
                      vk(Kind::KeyUp, VK_CONTROL)}},
        SequenceCase{"CtrlLetGoBeforeTheLetter",
                     2,
                     {keyDown(SDLK_LCTRL, KMOD_LCTRL), keyDown(SDLK_v, KMOD_LCTRL),
                      keyUp(SDLK_LCTRL), keyUp(SDLK_v)},
                     {vk(Kind::KeyDown, VK_CONTROL), vk(Kind::KeyDown, 'V'),
                      vk(Kind::KeyUp, VK_CONTROL), vk(Kind::KeyUp, 'V')}},
        SequenceCase{"KanaAndKanjiText", 2, {text("かな漢字")}, {typed(u"かな漢字")}},
        SequenceCase{"TextBeyondTheBasicPlaneIsASurrogatePair",
                     2,
                     {text("\xF0\x9D\x84\x9E")},
                     {typed(u"\U0001D11E")}},
        SequenceCase{"QuitCloses", 2, {quit()}, {closing()}},
        SequenceCase{
            "ClosingTheWindowCloses", 2, {windowEvent(SDL_WINDOWEVENT_CLOSE)}, {closing()}},
        SequenceCase{"ExposureIsNoInput", 2, {windowEvent(SDL_WINDOWEVENT_EXPOSED)}, {}},
        // The input method's composition: its cursor in UTF-16 units (the kanji beyond the
        // basic plane takes two), the keys that edit are the method's while it composes, and
        // the committed text ends composing.
        SequenceCase{"CompositionThenCommit",
                     2,
                     {editing("みず", 2), keyDown(SDLK_BACKSPACE), keyUp(SDLK_BACKSPACE),
                      keyDown(SDLK_ESCAPE), editing("水", 1), keyDown(SDLK_RETURN), text("水"),
                      keyUp(SDLK_RETURN), keyDown(SDLK_BACKSPACE)},
                     {composing(u"みず", 2), composing(u"水", 1), composing(u"", 0), typed(u"水"),
                      vk(Kind::KeyDown, VK_BACK)}},
        SequenceCase{"CursorCountsSurrogatePairs",
                     2,
                     {editing("𠮟る", 1), editing("𠮟る", 2)},
                     {composing(u"𠮟る", 2), composing(u"𠮟る", 3)}},
        SequenceCase{"DroppedCompositionEndsComposing",
                     2,
                     {editing("か", 1), editing("", 0), keyDown(SDLK_ESCAPE)},
                     {composing(u"か", 1), composing(u"", 0), vk(Kind::KeyDown, VK_ESCAPE)}},
        SequenceCase{"EmptyEditingWhileNotComposingIsNoInput", 2, {editing("", 0)}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
