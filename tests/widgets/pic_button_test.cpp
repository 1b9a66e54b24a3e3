/*
 * Tests the picture buttons the main window uses for Previous and Next. Each button shows one
 * 18-pixel cell of a four-cell strip from the art module, the cell matching its state, and both
 * its window's user data and its ID hold the PicButton. A button under the pointer becomes the
 * single hot button and runs a poll timer, keyed by the button's pointer, that turns it back once
 * the pointer has left. Pen taps work without capturing the stylus, Enter clicks a focused button,
 * each button keeps two GDI objects, and the button is freed with its window. The click callback
 * records the state of the Previous button at the moment it runs.
 */
#include "widgets/pic_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls_on_screen.h"
#include "freed_blocks.h"
#include "widgets/pic_button_private.h"  // the tests look at the buttons' states

using namespace qvdict::widgets;

namespace {

// Filled by recordClick; cleared in SetUp and by each case that clicks.
std::vector<PicButtonState> clickStates;  // the state each click callback saw
// The button whose state recordClick reads; SetUp points it at previous.
PicButton* recording = nullptr;

int recordClick() {
  clickStates.push_back(recording->state);
  return 0;
}

// Whether a timer of the button's poll runs; stops it when it does.
bool stopPoll(const PicButton* button) {
  // The poll timer's id is the button's address on the button's window, so KillTimer succeeds only
  // if that poll was running, and it also stops it.
  return KillTimer(button->window, reinterpret_cast<UINT_PTR>(button)) != FALSE;
}

enum class Which { None, Previous, Next };

class PicButtonTest : public ControlTest {
 protected:
  // As the main window places Previous and Next: side by side, 18 x 15.
  PicButton* previous = nullptr;
  PicButton* next = nullptr;

  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_NE(registerPicButtonClass(art), 0);
    clickStates.clear();
    // Previous uses bitmap 801 and Next uses 800, both 18 x 15 at y 107, with Next just right of
    // Previous at x 199 = 181 + 18.
    previous = createPicButton(parent, 181, 107, 18, 15, art, 801, recordClick,
                               u"Previous Word Definition");
    next =
        createPicButton(parent, 199, 107, 18, 15, art, 800, recordClick, u"Next Word Definition");
    recording = previous;
    deviceProcessMessages();
  }
  void TearDown() override {
    DestroyWindow(parent);  // and the buttons with it
    ControlTest::TearDown();
  }

  // The point (9, 7) is the middle of an 18 x 15 button, in screen coordinates.
  static POINT inside(const PicButton* button) { return onScreen(button->window, 9, 7); }
  // A point on the parent well away from both buttons, used to move the pointer off them.
  POINT onParent() const { return onScreen(parent, 100, 200); }
  PicButton* button(Which which) const {
    return which == Which::Previous ? previous : which == Which::Next ? next : nullptr;
  }

  static void moveTo(POINT at) {
    devicePenMove(at.x, at.y);
    deviceProcessMessages();
  }

  // The cell of the button's bitmap that the screen shows; -1 for none.
  int shownCell(const PicButton* button) const {
    ModuleBitmap strip(art, button == previous ? 801 : 800);
    // Cell c starts at x = 18 * c of the strip; the first cell that matches the screen is
    // returned, and the match is unambiguous because ArtHasFourDistinctCells shows the cells
    // differ.
    for (int cell = 0; cell < 4; ++cell) {
      if (screenShows(button->window, strip.dc, cell * 18, 0)) return cell;
    }
    return -1;
  }
};

TEST_F(PicButtonTest, ArtHasFourDistinctCells) {
  for (int id : {800, 801}) {
    ModuleBitmap strip(art, id);
    // 72 is four cells of 18 pixels each, all 15 high.
    ASSERT_EQ(strip.width, 72);
    ASSERT_EQ(strip.height, 15);
    for (int a = 0; a < 4; ++a) {
      for (int b = a + 1; b < 4; ++b) {
        bool same = true;
        for (int y = 0; y < 15; ++y) {
          for (int x = 0; x < 18; ++x)
            same = same && strip.at(a * 18 + x, y) == strip.at(b * 18 + x, y);
        }
        EXPECT_FALSE(same) << id << ": cells " << a << " and " << b;
      }
    }
  }
}

TEST_F(PicButtonTest, CreatedNormalWhereAsked) {
  const struct {
    Which which;
    int x;
    LPCWSTR explanation;
  } cases[] = {{Which::Previous, 181, u"Previous Word Definition"},
               {Which::Next, 199, u"Next Word Definition"}};
  for (const auto& c : cases) {
    const PicButton* button = this->button(c.which);
    SCOPED_TRACE(c.x);
    RECT rect{};
    GetWindowRect(button->window, &rect);
    EXPECT_EQ(rect.left, kParentLeft + c.x);
    EXPECT_EQ(rect.top, kParentTop + 107);
    EXPECT_EQ(rect.right - rect.left, 18);
    EXPECT_EQ(rect.bottom - rect.top, 15);
    EXPECT_TRUE(IsWindowVisible(button->window));
    // Both the user data and the window ID carry the PicButton pointer, and the window's instance
    // is the art module.
    EXPECT_EQ(GetWindowLongW(button->window, GWL_USERDATA), reinterpret_cast<LONG_PTR>(button));
    EXPECT_EQ(GetWindowLongW(button->window, GWL_ID), reinterpret_cast<LONG_PTR>(button));
    EXPECT_EQ(GetWindowLongW(button->window, GWL_HINSTANCE), reinterpret_cast<LONG_PTR>(art));
    EXPECT_EQ(button->state, PicButtonState::Normal);
    EXPECT_TRUE(button->enabled);
    EXPECT_EQ(std::u16string(button->explanation), c.explanation);
    EXPECT_EQ(std::u16string(explanationOf(button)), c.explanation);
    EXPECT_EQ(windowOf(button), button->window);
    // Cell 0 is the Normal face; elsewhere shownCell is compared with static_cast<int>(state), so
    // cell index and state value coincide.
    EXPECT_EQ(shownCell(button), 0);
  }
}

TEST_F(PicButtonTest, HotWhileThePointerIsOverIt) {
  const struct {
    const char* step;
    std::function<void()> act;
    PicButtonState previousState;
    PicButtonState nextState;
    Which hot;
  } steps[] = {
      {"pointer onto Previous", [&] { moveTo(inside(previous)); }, PicButtonState::Hot,
       PicButtonState::Normal, Which::Previous},
      {"rests there", [&] { deviceWait(100); }, PicButtonState::Hot, PicButtonState::Normal,
       Which::Previous},
      {"onto Next", [&] { moveTo(inside(next)); }, PicButtonState::Normal, PicButtonState::Hot,
       Which::Next},
      {"off both", [&] { moveTo(onParent()); }, PicButtonState::Normal, PicButtonState::Hot,
       Which::Next},
      {"next poll", [&] { deviceWait(kPicButtonPollMs); }, PicButtonState::Normal,
       PicButtonState::Normal, Which::None},
  };
  // Moving off both buttons leaves Next hot until its poll next fires; only then do both read
  // Normal with no hot button.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(previous->state, s.previousState);
    EXPECT_EQ(next->state, s.nextState);
    EXPECT_EQ(hotPicButton(), button(s.hot));
    EXPECT_EQ(shownCell(previous), static_cast<int>(s.previousState));
    EXPECT_EQ(shownCell(next), static_cast<int>(s.nextState));
    // Only the hot button's poll runs.
    if (s.hot != Which::Previous) {
      // stopPoll returning false means no timer with that id was running; the hot button is not
      // checked, so its running poll is left alone.
      EXPECT_FALSE(stopPoll(previous));
    }
    if (s.hot != Which::Next) {
      EXPECT_FALSE(stopPoll(next));
    }
  }
}

TEST_F(PicButtonTest, PenTapClicksWithoutCapture) {
  const struct {
    const char* name;
    bool enabled;
    PicButtonState down;
    PicButtonState up;
    std::size_t clicks;
  } cases[] = {
      {"enabled", true, PicButtonState::Pressed, PicButtonState::Hot, 1},
      {"disabled", false, PicButtonState::Disabled, PicButtonState::Disabled, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clickStates.clear();
    setEnabled(previous, c.enabled);
    const POINT at = inside(previous);
    devicePenDown(at.x, at.y);
    deviceProcessMessages();
    EXPECT_EQ(previous->state, c.down);
    EXPECT_EQ(shownCell(previous), static_cast<int>(c.down));
    // The press takes no capture, so moves and releases away from the button go to whatever window
    // is under the pen.
    EXPECT_EQ(GetCapture(), nullptr);
    devicePenUp(at.x, at.y);
    deviceProcessMessages();
    EXPECT_EQ(previous->state, c.up);
    EXPECT_EQ(shownCell(previous), static_cast<int>(c.up));
    ASSERT_EQ(clickStates.size(), c.clicks);
    if (c.clicks == 1) {
      EXPECT_EQ(clickStates[0], PicButtonState::Hot) << "the callback comes last";
    }
    // A tap that never moved the pointer over the button starts no poll: the button stays as it
    // is until it is enabled again.
    deviceWait(100);
    EXPECT_EQ(previous->state, c.up);
    EXPECT_EQ(hotPicButton(), nullptr);
    // Re-enabling ends in Normal even though the last tap left the button Hot.
    setEnabled(previous, true);
    EXPECT_EQ(previous->state, PicButtonState::Normal);
  }
}

TEST_F(PicButtonTest, PressedHotButtonLeftByThePointerTurnsNormalAtThePoll) {
  moveTo(inside(previous));
  const POINT at = inside(previous);
  devicePenDown(at.x, at.y);
  deviceProcessMessages();
  ASSERT_EQ(previous->state, PicButtonState::Pressed);
  moveTo(onParent());
  EXPECT_EQ(previous->state, PicButtonState::Pressed) << "no capture: the move went to the parent";
  deviceWait(kPicButtonPollMs);
  // The poll sees that the pointer has left and drops Pressed to Normal, so the later release on
  // the parent clicks nothing.
  EXPECT_EQ(previous->state, PicButtonState::Normal);
  EXPECT_EQ(shownCell(previous), 0);
  devicePenUp(onParent().x, onParent().y);
  deviceProcessMessages();
  EXPECT_TRUE(clickStates.empty());
}

TEST_F(PicButtonTest, DisabledHotButtonStaysDisabledWhenLeft) {
  moveTo(inside(previous));
  ASSERT_EQ(hotPicButton(), previous);
  setEnabled(previous, false);
  deviceProcessMessages();
  // Cell 3 is the Disabled face; disabling repaints it while the button stays hot.
  EXPECT_EQ(shownCell(previous), 3);
  EXPECT_EQ(hotPicButton(), previous) << "disabling leaves the hot button";
  moveTo(onParent());
  deviceWait(kPicButtonPollMs);
  EXPECT_EQ(hotPicButton(), nullptr);
  EXPECT_EQ(previous->state, PicButtonState::Disabled);
  EXPECT_EQ(shownCell(previous), 3);
  // Once the button is no longer hot, its poll has stopped.
  EXPECT_FALSE(stopPoll(previous));
}

TEST_F(PicButtonTest, EnterKeyClicksAndShowsNormal) {
  const struct {
    const char* name;
    bool hotFirst;
    bool enabled;
    std::size_t clicks;
    PicButtonState after;
  } cases[] = {
      {"normal", false, true, 1, PicButtonState::Normal},
      {"hot", true, true, 1, PicButtonState::Normal},
      {"disabled", false, false, 0, PicButtonState::Disabled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clickStates.clear();
    setEnabled(previous, true);
    SetFocus(previous->window);
    if (c.hotFirst) moveTo(inside(previous));
    if (!c.enabled) setEnabled(previous, false);
    ASSERT_EQ(GetFocus(), previous->window);
    deviceKeyDown(VK_RETURN);
    deviceKeyUp(VK_RETURN);
    deviceProcessMessages();
    EXPECT_EQ(clickStates.size(), c.clicks);
    if (c.clicks == 1) {
      // The callback sees Normal in both enabled cases, even when the pointer had made the button
      // hot first.
      EXPECT_EQ(clickStates[0], PicButtonState::Normal);
    }
    EXPECT_EQ(previous->state, c.after);
    EXPECT_EQ(shownCell(previous), static_cast<int>(c.after));
    // Moving off and waiting one poll clears the hot button, so the next case starts with none.
    moveTo(onParent());
    deviceWait(kPicButtonPollMs);
  }
}

TEST_F(PicButtonTest, KeepsOnlyItsStrip) {
  // Each button holds its strip bitmap and DC; the loaded bitmap and the DC that copied it are
  // gone. A missing bitmap makes a blank strip and nothing else.
  for (int id : {800, 9999}) {
    SCOPED_TRACE(id);
    const int before = deviceLiveGdiObjects();
    PicButton* button = createPicButton(parent, 10, 10, 18, 15, art, id, nullptr, u"");
    deviceProcessMessages();
    // Each button adds exactly two live GDI objects, its strip bitmap and DC; id 9999 has no
    // bitmap yet still adds two for the blank strip.
    EXPECT_EQ(deviceLiveGdiObjects(), before + 2);
    // These extra buttons are not destroyed here; TearDown destroys the parent and removes them
    // with it.
    EXPECT_TRUE(IsWindowVisible(button->window));
  }
}

TEST_F(PicButtonTest, DestroyingItsWindowOrTheParentFreesTheButtonEvenWhileHot) {
  const struct {
    const char* name;
    bool destroyParent;
    bool hot;
  } cases[] = {{"its window", false, false},
               {"its window, hot", false, true},
               {"the parent", true, false},
               {"the parent, hot", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A holder window between the parent and the button lets the parent cases destroy a whole
    // subtree without touching the fixture's parent.
    const HWND holder = make(0, 150, 240, 40, parent);
    deviceProcessMessages();
    const int gdiObjects = deviceLiveGdiObjects();
    const FreedBlockWatch watch;
    PicButton* button = createPicButton(holder, 181, 10, 18, 15, art, 801, recordClick,
                                        u"Previous Word Definition");
    // Watching begins right after creation, so the button's block can be checked as freed by the
    // DestroyWindow below.
    watch.track(button);
    deviceProcessMessages();
    if (c.hot) moveTo(inside(button));
    ASSERT_EQ(hotPicButton(), c.hot ? button : nullptr);
    DestroyWindow(c.destroyParent ? holder : windowOf(button));
    EXPECT_TRUE(watch.freed(button));
    EXPECT_EQ(hotPicButton(), nullptr) << "a freed button is not the hot one";
    EXPECT_EQ(deviceLiveGdiObjects(), gdiObjects) << "the strip DC and bitmap are released";
    deviceWait(3 * kPicButtonPollMs);  // no poll of the freed button runs
    // Destroys the holder in the button-window cases; in the parent cases it is already gone.
    DestroyWindow(holder);
  }
}

}  // namespace
