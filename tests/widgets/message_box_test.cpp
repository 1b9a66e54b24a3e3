/*
 * Drives the modal showMessageBox from inside its own wait. show() starts a window-less 20 ms
 * timer whose callback, tick, runs the scripted steps one per tick against the visible box, so
 * taps, keys and checks happen while the call has not yet returned. Because tick is a plain
 * callback, the steps, their cursor, the idle count and the recorded look are static members, and
 * show() resets them before each box. The cases check the answer for each way of closing, the
 * box's size, centring and buttons, and that the owner is disabled while it shows and re-enabled
 * before it vanishes. They also check the sound played and that no GDI objects are left.
 */
#include "widgets/message_box.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "popup_fixture.h"
#include "widgets/drawing_helpers.h"
#include "widgets/push_button.h"
#include "widgets/push_button_private.h"  // the buttons' labels
#include "widgets/widgets_state.h"

using namespace qvdict::widgets;

namespace {

using BoxStep = std::function<void(HWND box)>;

// What the test saw while the box was open.
struct SeenOpen {
  // Filled only by look(); these defaults are what show() restores before each box.
  bool ownerEnabled = true;
  RECT box{};
  std::vector<std::u16string> labels;  // the buttons, from left to right
  std::vector<RECT> buttons;           // their rectangles in the box's client coordinates
  std::u16string focusLabel;           // the button with the keyboard focus
  bool pictureShown = false;
  int textPixels = 0;
};

class MessageBoxTest : public PopupTest {
 public:
  static inline std::vector<BoxStep> steps;
  static inline std::size_t nextStep = 0;
  static inline int idleTicks = 0;
  static inline SeenOpen seen;
  // Each WM_ENABLE the owner received, paired with whether the box was visible at that moment, so
  // the order of enabling and hiding can be checked.
  static inline std::vector<std::pair<WPARAM, bool>> ownerEnables;  // (enabled, box visible then)

  void SetUp() override {
    PopupTest::SetUp();
    registerPushButtonClass(owner, agModule);
    qvdict::widgets::widgetsState().pictureModule = picmainModule;
  }

  static HWND openBox() {
    // Ticks that come before the box is shown, or after it is hidden, find no box and do nothing,
    // so steps run only against a visible box.
    HWND box = FindWindowW(u"MyMessageBox", nullptr);
    return box != nullptr && IsWindowVisible(box) ? box : nullptr;
  }

  // Runs the next step each time the modal wait lets the timer fire. A box that outlives its
  // steps by 10 s is a failure; it is then destroyed, which ends the wait, and should that not
  // end it, the test program ends rather than wait for ever.
  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = openBox();
    if (box == nullptr) return;
    if (nextStep < steps.size()) {
      steps[nextStep++](box);
      return;
    }
    // With the 20 ms timer, 500 idle ticks are about 10 s and 600 about 12 s; the gap gives the
    // destroyed box two seconds to end the wait.
    ++idleTicks;
    if (idleTicks == 500) {
      ADD_FAILURE() << "the message box stayed open after its last step";
      DestroyWindow(box);
    } else if (idleTicks > 600) {
      std::abort();
    }
  }

  // The buttons from left to right.
  static std::vector<HWND> buttonWindows(HWND box) {
    std::vector<HWND> windows;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      windows.push_back(child);
    }
    // Sorting by the left edge of each screen rectangle makes index 0 the leftmost button,
    // whatever the child order.
    std::sort(windows.begin(), windows.end(), [](HWND a, HWND b) {
      RECT ra, rb;
      GetWindowRect(a, &ra);
      GetWindowRect(b, &rb);
      return ra.left < rb.left;
    });
    return windows;
  }
  static PushButton* buttonOf(HWND window) {
    // The test reads each button's window ID as a pointer to its PushButton.
    return reinterpret_cast<PushButton*>(GetWindowLongW(window, GWL_ID));
  }

  static BoxStep tapButton(std::u16string label) {
    return [label](HWND box) {
      for (HWND window : buttonWindows(box)) {
        if (buttonOf(window)->label == label) {
          RECT rect;
          GetWindowRect(window, &rect);
          tap(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
          return;
        }
      }
      ADD_FAILURE() << "no button labelled '" << std::string(label.begin(), label.end()) << "'";
    };
  }
  // Relies on the point (193, 10) of the box, in its own coordinates, lying inside its close box.
  static void tapCloseBox(HWND box) { tap(onScreen(box, 193, 10)); }
  static void pressKey(WPARAM key) {
    deviceKeyDown(key);
    deviceKeyUp(key);
  }
  // A tap at screen point (3, 40) lands inside the owner, which is placed at (0, 26); while the
  // owner is disabled the tap must reach no handler, and ownerInput shows whether it did.
  static void tapOwner(HWND) { tap(POINT{3, 40}); }

  // Records what the open box looks like (its first step).
  BoxStep look() {
    return [this](HWND box) {
      seen.ownerEnabled = IsWindowEnabled(owner);
      GetWindowRect(box, &seen.box);
      for (HWND window : buttonWindows(box)) {
        seen.labels.push_back(buttonOf(window)->label);
        RECT rect;
        GetWindowRect(window, &rect);
        POINT corner{rect.left, rect.top};
        ScreenToClient(box, &corner);
        // Button rectangles are kept in the box's client coordinates: the screen corner is
        // converted and the size added back.
        seen.buttons.push_back(RECT{corner.x, corner.y, corner.x + rect.right - rect.left,
                                    corner.y + rect.bottom - rect.top});
        if (GetFocus() == window) seen.focusLabel = buttonOf(window)->label;
      }
      // Only the Yes/No box has two buttons, so two labels pick the question picture and any other
      // count picks the notice picture.
      const int picture = seen.labels.size() == 2 ? kQuestionPicture : kNoticePicture;
      HBITMAP bitmap = artBitmap(picmainModule, picture);
      seen.pictureShown = screenShows(box, 12, 30, 32, 32, bitmap, 0, 0);
      DeleteObject(bitmap);
      // Counts navy pixels in the text area, from x 54 to 190 and from y 26 down to 31 pixels
      // above the box's bottom, to show that text was drawn.
      seen.textPixels =
          countPixels(box, RECT{54, 26, 190, seen.box.bottom - seen.box.top - 31}, kNavy);
    };
  }

  int show(LPCWSTR text, int kind, std::vector<BoxStep> boxSteps) {
    steps = std::move(boxSteps);
    nextStep = 0;
    idleTicks = 0;
    seen = SeenOpen{};
    // A null window with id 0 lets the system choose the timer id, which is kept so this timer can
    // be killed once the modal call returns.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, tick);
    const int result = showMessageBox(owner, text, kind);
    KillTimer(nullptr, timer);
    return result;
  }

  // The height of one line of the box's text font.
  static int lineHeight() {
    HDC dc = GetDC(nullptr);
    HFONT font = createLibraryFont(u"Tahoma", 11, true, ANTIALIASED_QUALITY);
    SelectObject(dc, font);
    RECT area{0, 0, 120, 0};
    // DT_CALCRECT with a 120-pixel width measures without drawing, so area.bottom becomes the
    // height of one line of the font created here.
    DrawTextW(dc, u"X", -1, &area, DT_CALCRECT | DT_WORDBREAK);
    // The system font goes back into the DC before the created font is deleted, so no deleted font
    // stays selected.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return area.bottom;
  }
};

constexpr WCHAR kQuestion[] = u"Start anyway?";

TEST_F(MessageBoxTest, AnswersByButtonCloseBoxAndEnter) {
  const struct {
    const char* name;
    int kind;
    std::vector<BoxStep> steps;
    int answer;
  } cases[] = {
      {"Yes", kMessageBoxYesNo, {tapOwner, tapButton(u" Yes ")}, kAnswerOkOrYes},
      {"No", kMessageBoxYesNo, {tapOwner, tapButton(u" No ")}, kAnswerNo},
      {"OK", kMessageBoxOk, {tapOwner, tapButton(u" OK ")}, kAnswerOkOrYes},
      {"close box, Yes/No", kMessageBoxYesNo, {tapOwner, tapCloseBox}, kAnswerClosed},
      {"close box, OK", kMessageBoxOk, {tapOwner, tapCloseBox}, kAnswerClosed},
      {"Enter, Yes/No",
       kMessageBoxYesNo,
       {tapOwner, [](HWND) { pressKey(VK_RETURN); }},
       kAnswerOkOrYes},
      {"Enter, OK", kMessageBoxOk, {tapOwner, [](HWND) { pressKey(VK_RETURN); }}, kAnswerOkOrYes},
      {"an unknown kind shows OK", 7, {tapOwner, tapButton(u" OK ")}, kAnswerOkOrYes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ownerInput.clear();
    deviceTakeShellEvents();
    EXPECT_EQ(show(kQuestion, c.kind, c.steps), c.answer);
    EXPECT_EQ(nextStep, c.steps.size());
    EXPECT_TRUE(ownerInput.empty()) << "the owner was disabled while the box was open";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(FindWindowW(u"MyMessageBox", nullptr), nullptr) << "the box's window is gone";
    const std::vector<std::string> events = deviceTakeShellEvents();
    ASSERT_FALSE(events.empty());
    // The first shell event of each case must end in res/0.wav, the sound the box plays.
    EXPECT_EQ(events.front().substr(events.front().size() - 9), "res/0.wav") << events.front();
  }
}

TEST_F(MessageBoxTest, EnterQueuedBeforeTheBoxOpensAnswersTheFirstButton) {
  for (int kind : {kMessageBoxYesNo, kMessageBoxOk}) {
    // The Enter press is queued before the box exists and there are no steps, so the open box
    // reads it and answers with its first button.
    pressKey(VK_RETURN);
    EXPECT_EQ(show(kQuestion, kind, {}), kAnswerOkOrYes) << "kind " << kind;
  }
}

TEST_F(MessageBoxTest, WithoutAnOwnerNothingIsShown) {
  deviceTakeShellEvents();
  EXPECT_EQ(showMessageBox(nullptr, kQuestion, kMessageBoxYesNo), kAnswerNoOwner);
  EXPECT_TRUE(deviceTakeShellEvents().empty()) << "no sound";
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, LayoutFollowsTheTextAndTheKind) {
  const int line = lineHeight();
  const struct {
    const char* name;
    LPCWSTR text;
    int kind;
    int lines;  // 0: wrapped at word boundaries into more than one line
    std::vector<std::u16string> labels;
    std::vector<int> buttonX;
  } cases[] = {
      {"one line", u"Exit?", kMessageBoxYesNo, 1, {u" Yes ", u" No "}, {45, 115}},
      {"one line, OK", u"Done.", kMessageBoxOk, 1, {u" OK "}, {80}},
      {"line breaks", u"One\n\nthree", kMessageBoxYesNo, 3, {u" Yes ", u" No "}, {45, 115}},
      {"line breaks, OK", u"a\nb\nc\nd", kMessageBoxOk, 4, {u" OK "}, {80}},
      {"wrapped",
       u"This Dictionary is designed to run on a device with a 240x320 pixel screen!\n\nClick "
       u"'Yes' to start "
       u"anyway. Click 'No' to exit.",
       kMessageBoxYesNo,
       0,
       {u" Yes ", u" No "},
       {45, 115}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // look() records the open box, then the close box ends it, so every case returns
    // kAnswerClosed.
    EXPECT_EQ(show(c.text, c.kind, {look(), tapCloseBox}), kAnswerClosed);
    const int width = seen.box.right - seen.box.left;
    const int height = seen.box.bottom - seen.box.top;
    EXPECT_EQ(width, kMessageBoxWidth);
    if (c.lines > 0) {
      // The height is the text's lines plus a fixed 62 pixels; with a 13-pixel line, for example,
      // three lines give 3 * 13 + 62 = 101.
      EXPECT_EQ(height, c.lines * line + 62);
    } else {
      EXPECT_GT(height, 4 * line + 62);
    }
    // Centred on the owner (0, 26, 240, 294), halves rounded down.
    EXPECT_EQ(seen.box.left, 15);
    // With the owner 268 pixels tall at y 26, a box 101 high has its top at 26 + 167 / 2 = 26 + 83
    // = 109.
    EXPECT_EQ(seen.box.top, 26 + (268 - height) / 2);
    EXPECT_FALSE(seen.ownerEnabled);
    ASSERT_EQ(seen.labels, c.labels);
    for (std::size_t i = 0; i < c.labels.size(); ++i) {
      EXPECT_EQ(seen.buttons[i].left, c.buttonX[i]);
      // The buttons' top is the height rounded up to an even number, less 31: heights 101 and 102
      // both give 102 - 31 = 71.
      EXPECT_EQ(seen.buttons[i].top, (height + 1) / 2 * 2 - 31);
    }
    EXPECT_EQ(seen.focusLabel, c.labels.front());
    EXPECT_TRUE(seen.pictureShown);
    EXPECT_GT(seen.textPixels, 0);
  }
}

// Escape is not among these keys: it answers the box as its close box does (see the program's
// EscapeAnswersAMessageBoxLikeItsCloseBox).
TEST_F(MessageBoxTest, KeysThatReachTheBoxItselfDoNothing) {
  const int answer =
      show(kQuestion, kMessageBoxYesNo,
           {[](HWND box) {
              // Focus moves to the box's own window, away from the buttons, so the Enter goes to
              // the box rather than to a button.
              SetFocus(box);
              pressKey(VK_RETURN);
            },
            [](HWND box) { EXPECT_EQ(openBox(), box) << "still open"; }, tapButton(u" No ")});
  EXPECT_EQ(answer, kAnswerNo);
}

TEST_F(MessageBoxTest, TheOwnerIsEnabledBeforeTheBoxDisappears) {
  ownerEnables.clear();
  ownerHook = [](UINT message, WPARAM wParam) {
    if (message == WM_ENABLE) ownerEnables.emplace_back(wParam, openBox() != nullptr);
  };
  show(kQuestion, kMessageBoxOk, {tapButton(u" OK ")});
  ASSERT_EQ(ownerEnables.size(), 2u);
  EXPECT_EQ(ownerEnables[0].first, static_cast<WPARAM>(FALSE));
  EXPECT_FALSE(ownerEnables[0].second) << "disabled before the box is shown";
  EXPECT_EQ(ownerEnables[1].first, static_cast<WPARAM>(TRUE));
  EXPECT_TRUE(ownerEnables[1].second) << "enabled while the box still shows";
}

TEST_F(MessageBoxTest, OpeningAndClosingAHundredTimesLeavesNoGdiObjects) {
  // One box is shown and answered before counting, so objects made once on first use are not taken
  // for leaks.
  pressKey(VK_RETURN);
  show(kQuestion, kMessageBoxYesNo, {});
  deviceProcessMessages();
  const int before = deviceLiveGdiObjects();
  for (int i = 0; i < 100; ++i) {
    pressKey(VK_RETURN);
    // Odd rounds show the OK kind and even rounds Yes/No; a queued Enter answers each one at once.
    ASSERT_EQ(show(kQuestion, i % 2 ? kMessageBoxOk : kMessageBoxYesNo, {}), kAnswerOkOrYes);
  }
  deviceProcessMessages();
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

}  // namespace
