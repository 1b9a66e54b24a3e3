// TrackPopupMenuEx: the chosen identifier or 0, choosing by pen and by keys, greyed items and
// separators, placement on the screen, the look of the highlighted item, and the thread's other
// messages while the menu runs.
#include "platform/shell/menu_style.h"
#include "shell_fixture.h"

namespace {

// The default point at which track shows the menu; itemCentre assumes the menu was shown here.
constexpr int kLeft = 20;
constexpr int kTop = 60;

class PopupTest : public ShellTest {
 protected:
  // The menu holds First (11), a greyed item (12), a separator, and a checked item (13). The
  // greyed item and the separator let the tests check skipping and refusal.
  void SetUp() override {
    ShellTest::SetUp();
    owner = makeMainWindow();
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 11, u"First");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 12, u"Greyed");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 13, u"Checked");
  }
  void TearDown() override {
    // A pop-up menu made by CreatePopupMenu has no owning window, so each test destroys its own.
    DestroyMenu(menu);
    ShellTest::TearDown();
  }

  // Screen centre of item `index` of the menu shown at (kLeft, kTop); index 3 comes after the
  // separator.
  static POINT itemCentre(int index) {
    // Worked example: index 3 has top kTop + 1 + 2 * 20 + 7 = 108, so its centre is (40, 118).
    int top = kTop + 1 +
              (index < 3 ? index * kMenuItemHeight : 2 * kMenuItemHeight + kMenuSeparatorHeight);
    return POINT{kLeft + 20, top + kMenuItemHeight / 2};
  }

  // Runs the menu with TPM_RETURNCMD while `steps` play; the result.
  BOOL track(const std::function<void(ScriptSteps&)>& steps, UINT flags = TPM_RETURNCMD,
             int x = kLeft, int y = kTop) {
    // -1 is never a result TrackPopupMenuEx gives, so it stays visible if the call never ran.
    BOOL result = -1;
    runScript({}, [&](ScriptSteps& script) {
      // The menu call is the first step and runs its own loop. The steps the caller queues after
      // it are played while that loop is running.
      script.then([&, flags, x, y](ScriptSteps&) {
        result = TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
      });
      steps(script);
    });
    return result;
  }

  HWND owner = nullptr;
  HMENU menu = nullptr;
};

TEST_F(PopupTest, ReturnsWhatThePenOrKeysChoose) {
  struct Case {
    const char* name;
    std::function<void(ScriptSteps&)> steps;
    BOOL expected;
  };
  // "greyed, then outside" gives 0 because a tap on a greyed item neither chooses nor closes. "up
  // wraps" gives 13 because Up with nothing highlighted goes to the last selectable item.
  const std::vector<Case> cases = {
      {"tap on an item", [](ScriptSteps& s) { s.tap(itemCentre(0).x, itemCentre(0).y); }, 11},
      {"tap on the item after the separator",
       [](ScriptSteps& s) { s.tap(itemCentre(3).x, itemCentre(3).y); }, 13},
      {"tap outside", [](ScriptSteps& s) { s.tap(200, 250); }, 0},
      {"greyed, then outside",
       [](ScriptSteps& s) {
         s.tap(itemCentre(1).x, itemCentre(1).y);
         s.tap(200, 250);
       },
       0},
      {"greyed, then an item",
       [](ScriptSteps& s) {
         s.tap(itemCentre(1).x, itemCentre(1).y);
         s.tap(itemCentre(0).x, itemCentre(0).y);
       },
       11},
      {"slide from an item onto another",
       [](ScriptSteps& s) {
         s.penDown(itemCentre(0).x, itemCentre(0).y);
         s.penMove(itemCentre(3).x, itemCentre(3).y);
         s.penUp(itemCentre(3).x, itemCentre(3).y);
       },
       13},
      {"escape", [](ScriptSteps& s) { s.key(VK_ESCAPE); }, 0},
      {"down, down, return skips greyed and separator",
       [](ScriptSteps& s) {
         s.key(VK_DOWN);
         s.key(VK_DOWN);
         s.key(VK_RETURN);
       },
       13},
      {"up wraps to the last item",
       [](ScriptSteps& s) {
         s.key(VK_UP);
         s.key(VK_RETURN);
       },
       13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(track(c.steps), c.expected);
    EXPECT_EQ(openPopupRect().right, 0) << "closed afterwards";
  }
  EXPECT_TRUE(commands.empty()) << "TPM_RETURNCMD posts nothing";
}

TEST_F(PopupTest, LiftOfThePressThatOpenedItChoosesNothing) {
  // The pen is down on the first item's place when the menu opens (as after a tap-and-hold).
  devicePenDown(itemCentre(0).x, itemCentre(0).y);
  deviceProcessMessages();
  BOOL result = track([](ScriptSteps& s) {
    s.penUp(itemCentre(0).x, itemCentre(0).y);
    s.tap(itemCentre(3).x, itemCentre(3).y);
  });
  EXPECT_EQ(result, 13);
}

TEST_F(PopupTest, WithoutReturnCommandTheOwnerGetsWmCommand) {
  // Without TPM_RETURNCMD the call returns TRUE and the owner gets the chosen identifier as
  // WM_COMMAND.
  BOOL result = track([](ScriptSteps& s) { s.tap(itemCentre(0).x, itemCentre(0).y); }, 0);
  EXPECT_EQ(result, TRUE);
  EXPECT_EQ(commands, std::vector<UINT>{11});
}

TEST_F(PopupTest, StaysOnTheScreen) {
  struct Case {
    int x, y;
    UINT flags;
  };
  // The points put the menu past the bottom-right corner, left of the screen, and, when aligned
  // right and bottom, past the left edge. In each case it must be moved to lie within x 0 to 240
  // and y kNavigationBarHeight to 320.
  for (const Case& c : {Case{235, 310, TPM_RETURNCMD}, Case{-50, 10, TPM_RETURNCMD},
                        Case{5, 300, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    RECT shown{};
    track(
        [&](ScriptSteps& s) {
          s.then([&](ScriptSteps&) { shown = openPopupRect(); });
          s.key(VK_ESCAPE);
        },
        c.flags, c.x, c.y);
    EXPECT_GT(shown.right, shown.left);
    EXPECT_GE(shown.left, 0);
    EXPECT_LE(shown.right, 240);
    EXPECT_GE(shown.top, kNavigationBarHeight);
    EXPECT_LE(shown.bottom, 320);
  }
}

TEST_F(PopupTest, AlignmentFlagsPlaceTheMenuAroundThePoint) {
  RECT plain{}, aligned{};
  track(
      [&](ScriptSteps& s) {
        s.then([&](ScriptSteps&) { plain = openPopupRect(); });
        s.key(VK_ESCAPE);
      },
      TPM_RETURNCMD, 150, 200);
  track(
      [&](ScriptSteps& s) {
        s.then([&](ScriptSteps&) { aligned = openPopupRect(); });
        s.key(VK_ESCAPE);
      },
      TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 150, 200);
  // Without flags the point is the menu's top-left corner. With both alignment flags it is the
  // bottom-right corner.
  EXPECT_EQ(plain.left, 150);
  EXPECT_EQ(plain.top, 200);
  EXPECT_EQ(aligned.right, 150);
  EXPECT_EQ(aligned.bottom, 200);
}

TEST_F(PopupTest, DrawsHighlightChecksAndGreyText) {
  COLORREF underPen = 0, checkColumn = 0;
  int greyed = 0, separatorLine = 0;
  track([&](ScriptSteps& s) {
    // The pen stays down on item 0, so the highlight is still drawn while the pixels are read. The
    // lift outside and Escape then end the menu without choosing.
    s.penDown(itemCentre(0).x, itemCentre(0).y);
    s.then([&](ScriptSteps&) {
      underPen = screenAt(kLeft + 3, itemCentre(0).y);
      checkColumn = darkest(
          RECT{kLeft + 1, itemCentre(3).y - 8, kLeft + kMenuCheckColumn, itemCentre(3).y + 8});
      greyed = darkest(
          RECT{kLeft + kMenuCheckColumn, itemCentre(1).y - 9, kLeft + 60, itemCentre(1).y + 9});
      // separatorY = 60 + 1 + 40 + 3 = 104, the separator's middle row. The 26 pixels from kLeft +
      // 4 to kLeft + 30 must all be the separator colour.
      int separatorY = kTop + 1 + 2 * kMenuItemHeight + kMenuSeparatorHeight / 2;
      separatorLine =
          countPixels(RECT{kLeft + 4, separatorY, kLeft + 30, separatorY + 1}, kMenuSeparator);
    });
    s.penUp(200, 250);
    s.key(VK_ESCAPE);
  });
  EXPECT_EQ(underPen, kMenuHighlight) << "navy under the pen";
  EXPECT_LT(checkColumn, 0x60) << "check mark";
  EXPECT_GE(greyed, 0x90) << "grey text";
  EXPECT_EQ(separatorLine, 26) << "separator line";
}

TEST_F(PopupTest, OtherMessagesFlowWhileTheMenuRuns) {
  // A timer callback made from a lambda must capture nothing, so the counter is static. It is
  // reset for each run.
  static int timerTicks = 0;
  timerTicks = 0;
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++timerTicks; });
  PostMessageW(owner, WM_COMMAND, 777, 0);
  std::vector<UINT> seenDuringMenu;
  int ticksDuringMenu = 0;
  BOOL result = track([&](ScriptSteps& s) {
    // Over 350 ms, a 100 ms timer must fire at least 3 times, and the WM_COMMAND posted before the
    // menu opened must reach the owner while the menu is still open.
    s.wait(350);
    s.then([&](ScriptSteps&) {
      seenDuringMenu = commands;
      ticksDuringMenu = timerTicks;
    });
    s.key(VK_ESCAPE);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seenDuringMenu, std::vector<UINT>{777});
  EXPECT_GE(ticksDuringMenu, 3);
}

TEST_F(PopupTest, QuitEndsTheMenuAndIsKeptForTheMainLoop) {
  // With WM_QUIT already waiting, the menu returns 0 at once. The quit message, with its code 5,
  // must still be in the queue for the main loop, and no PopupMenu window may remain.
  PostQuitMessage(5);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, kLeft, kTop, owner, nullptr), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_EQ(FindWindowW(u"PopupMenu", nullptr), nullptr);
}

TEST_F(PopupTest, LeavesNoGdiObjectsOrWindows) {
  int gdiBefore = deviceLiveGdiObjects();
  // After a chosen item, every GDI object, the pop-up window and the mouse capture must be gone.
  track([](ScriptSteps& s) { s.tap(itemCentre(0).x, itemCentre(0).y); });
  EXPECT_EQ(deviceLiveGdiObjects(), gdiBefore);
  EXPECT_EQ(FindWindowW(u"PopupMenu", nullptr), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
