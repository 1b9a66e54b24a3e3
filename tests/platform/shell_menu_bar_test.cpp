// The menu bar: made from menu 102 and its description, drawn at the bottom of the screen; taps
// open the buttons' pop-ups, chosen items reach the owner as WM_COMMAND, check marks and greyed
// items show, greyed items and taps outside choose nothing.
#include "platform/shell/menu_style.h"
#include "platform/shell/menu_windows.h"
#include "shell_fixture.h"

namespace {

class MenuBarTest : public ShellTest {
 protected:
  // Builds a bar from menu 102 and its description for the main window. It then runs pending
  // messages so the bar is laid out and painted before any test reads its button rectangles or
  // screen pixels. A failing ASSERT here stops the test before its body runs.
  void SetUp() override {
    ShellTest::SetUp();
    registerProgramMenuResources();
    main = makeMainWindow();
    ASSERT_NE(main, nullptr);
    SHMENUBARINFO info{};
    info.cbSize = 36;
    info.hwndParent = main;
    info.nToolBarId = 102;
    info.hInstRes = GetModuleHandleW(nullptr);
    ASSERT_TRUE(SHCreateMenuBar(&info));
    bar = info.hwndMB;
    ASSERT_NE(bar, nullptr);
    deviceProcessMessages();
  }

  // Finds the button by its command in the bar's record and turns the centre of its client
  // rectangle into screen coordinates, which is what taps take. An unknown command records a
  // non-fatal failure and returns (0, 0), so the test goes on and its later expectations fail.
  POINT buttonCentre(UINT command) {
    for (const MenuBarButton& button : menuBarOfWindow(bar)->buttons) {
      if (button.command != command) continue;
      POINT centre{(button.rect.left + button.rect.right) / 2,
                   (button.rect.top + button.rect.bottom) / 2};
      ClientToScreen(bar, &centre);
      return centre;
    }
    ADD_FAILURE() << "no button " << command;
    return POINT{0, 0};
  }

  // The screen rectangle of item `index` of a pop-up shown at `popup` (items 20 rows high,
  // separators 7, inside a 1-pixel border); `separatorsAbove` separators come before it.
  static RECT itemRect(const RECT& popup, int index, int separatorsAbove = 0) {
    // Worked example: item 3 with one separator above lies at popup.top + 1 + 2 * 20 + 7 =
    // popup.top + 48. Left and right are inset by 1 for the border.
    int top = popup.top + 1 + (index - separatorsAbove) * kMenuItemHeight +
              separatorsAbove * kMenuSeparatorHeight;
    return RECT{popup.left + 1, top, popup.right - 1, top + kMenuItemHeight};
  }
  static POINT centreOf(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  HWND main = nullptr;
  HWND bar = nullptr;
};

// The expected rectangle puts a 26-row bar flush with the bottom of a 240 by 320 screen. That
// makes its top 294, the value the other tests add to bar-client rows to get screen rows.
TEST_F(MenuBarTest, SitsAtTheBottomFullWidthOwnedByTheMainWindow) {
  RECT rect{};
  GetWindowRect(bar, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 320 - 26);
  EXPECT_EQ(rect.right, 240);
  EXPECT_EQ(rect.bottom, 320);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_EQ(GetParent(bar), main);
}

TEST_F(MenuBarTest, ButtonsFollowTheDescriptionAndShowTheirLabels) {
  const MenuBar* record = menuBarOfWindow(bar);
  ASSERT_NE(record, nullptr);
  struct Expected {
    UINT command;
    std::u16string label;
    WORD subMenu;
  };
  const std::vector<Expected> expected = {
      {40001, u"Tasks", 0}, {40002, u"Options", 1}, {40004, u"About", 2}};
  ASSERT_EQ(record->buttons.size(), expected.size());
  // Each button's left edge must equal the previous button's right edge, starting at 0, so the
  // buttons sit side by side from the left with no gaps.
  int right = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const MenuBarButton& button = record->buttons[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(button.command, expected[i].command);
    EXPECT_EQ(button.label, expected[i].label);
    EXPECT_EQ(button.subMenu, expected[i].subMenu);
    EXPECT_EQ(button.rect.left, right);
    right = button.rect.right;
    // The bar starts at x = 0, so only the rows need shifting by 294 to turn client coordinates
    // into screen coordinates. A pixel darker than 0x60 anywhere inside counts as the drawn label.
    RECT onScreen{button.rect.left, 294 + button.rect.top, button.rect.right,
                  294 + button.rect.bottom};
    EXPECT_LT(darkest(onScreen), 0x60) << "the label is drawn";
  }
  // The area from the last button's right edge to the screen's edge, over rows 295 to 320, is 25
  // rows high and must be nothing but background. For example, a last right edge of 180 needs 60 *
  // 25 = 1500 background pixels.
  RECT rest{right, 295, 240, 320};
  EXPECT_EQ(countPixels(rest, kMenuBarBackground), (240 - right) * 25)
      << "nothing right of the buttons";
}

struct PopupCase {
  UINT button;
  int height;  // 1-pixel border, 20 per item, 7 per separator
};
// Google Test uses PrintTo to show a parameter in failure messages, so each case is shown by its
// button command alone.
void PrintTo(const PopupCase& c, std::ostream* out) { *out << "button " << c.button; }

class MenuBarPopups : public MenuBarTest, public ::testing::WithParamInterface<PopupCase> {};

// Taps the button, records the pop-up's rectangle while it is still open, then taps at (120, 100),
// outside both the pop-up and the bar, to close it.
TEST_P(MenuBarPopups, TapOpensTheButtonsPopupAboveTheBar) {
  POINT button = buttonCentre(GetParam().button);
  RECT shown{};
  runScript({}, [&](ScriptSteps& steps) {
    steps.tap(button.x, button.y);
    steps.then([&](ScriptSteps&) { shown = openPopupRect(); });
    steps.tap(120, 100);
  });
  const MenuBarButton* record = nullptr;
  for (const MenuBarButton& b : menuBarOfWindow(bar)->buttons) {
    if (b.command == GetParam().button) record = &b;
  }
  ASSERT_NE(record, nullptr);
  // Under its button, unless that would pass the right edge of the screen.
  EXPECT_EQ(shown.left, std::min<LONG>(record->rect.left, 240 - (shown.right - shown.left)));
  // The pop-up's bottom edge is 294, the bar's top row, so it sits directly on the bar.
  EXPECT_EQ(shown.bottom, 294);
  EXPECT_EQ(shown.bottom - shown.top, GetParam().height);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(openPopupRect().right, 0) << "the tap outside closed it";
}

// For example, the first case's height is 1 + 3 * 20 + 7 + 1 = 69: three items, one separator, and
// the top and bottom border.
INSTANTIATE_TEST_SUITE_P(Buttons, MenuBarPopups,
                         ::testing::Values(PopupCase{40001, 1 + 3 * 20 + 7 + 1},
                                           PopupCase{40002, 1 + 4 * 20 + 7 + 1},
                                           PopupCase{40004, 1 + 2 * 20 + 1}),
                         [](const auto& info) {
                           // Names become "button40001" and so on, using only letters and digits
                           // as Google Test requires of test names.
                           return "button" + std::to_string(info.param.button);
                         });

TEST_F(MenuBarTest, EveryItemReachesTheOwnerAsItsCommand) {
  // Each identifier is chosen through the script's "menu" command and must produce exactly one
  // WM_COMMAND to the owner and leave no pop-up open. The list is cleared each round so one
  // identifier's result cannot carry into the next.
  for (UINT id : {40013u, 40014u, 50006u, 40011u, 40010u, 40012u, 40009u, 41001u, 41003u}) {
    SCOPED_TRACE(id);
    commands.clear();
    runScript({"menu " + std::to_string(id)});
    EXPECT_EQ(commands, std::vector<UINT>{id});
    EXPECT_EQ(openPopupRect().right, 0);
  }
}

TEST_F(MenuBarTest, TappingAnItemByHandChoosesIt) {
  POINT button = buttonCentre(40002);
  runScript({}, [&](ScriptSteps& steps) {
    steps.tap(button.x, button.y);
    steps.then([&](ScriptSteps& more) {
      // Item 2 of the Options pop-up has no separator above it, so its rectangle starts at
      // popup.top + 1 + 2 * 20.
      POINT item = centreOf(itemRect(openPopupRect(), 2));
      more.tap(item.x, item.y);
    });
  });
  EXPECT_EQ(commands, std::vector<UINT>{40012});
}

TEST_F(MenuBarTest, CheckMarksAndGreyedItemsShowAtTheNextOpening) {
  // The handles come from SHCMBM_GETSUBMENU, with the button's command in lParam. Changing them
  // before any opening shows that the bar reads check and grey state each time a pop-up opens.
  HMENU options = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 40002));
  HMENU tasks = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 40001));
  CheckMenuItem(options, 40010, MF_BYCOMMAND | MF_CHECKED);
  EnableMenuItem(tasks, 40013, MF_BYCOMMAND | MF_GRAYED);
  POINT optionsButton = buttonCentre(40002);
  POINT tasksButton = buttonCentre(40001);
  int checkedColumn = 0, uncheckedColumn = 0, greyedText = 0, normalText = 0;
  RECT stillOpen{};
  runScript({}, [&](ScriptSteps& steps) {
    steps.tap(optionsButton.x, optionsButton.y);
    steps.then([&](ScriptSteps& more) {
      RECT popup = openPopupRect();
      RECT unchecked = itemRect(popup, 0), checked = itemRect(popup, 1);
      // Only the check column is scanned for the check mark, and only the part right of it is
      // scanned for text, so the label and the mark cannot be mistaken for each other. An unmarked
      // column must be pure white (255).
      uncheckedColumn = darkest(
          RECT{unchecked.left, unchecked.top, unchecked.left + kMenuCheckColumn, unchecked.bottom});
      checkedColumn =
          darkest(RECT{checked.left, checked.top, checked.left + kMenuCheckColumn, checked.bottom});
      more.tap(120, 100);
    });
    steps.tap(tasksButton.x, tasksButton.y);
    steps.then([&](ScriptSteps& more) {
      RECT popup = openPopupRect();
      RECT greyed = itemRect(popup, 0), normal = itemRect(popup, 1);
      greyedText =
          darkest(RECT{greyed.left + kMenuCheckColumn, greyed.top, greyed.right, greyed.bottom});
      normalText =
          darkest(RECT{normal.left + kMenuCheckColumn, normal.top, normal.right, normal.bottom});
      // Tapping the greyed item must neither choose it nor close the pop-up. The nested step runs
      // after that tap, sees the pop-up still open, and then closes it with a tap outside.
      POINT item = centreOf(greyed);
      more.tap(item.x, item.y);
      more.then([&](ScriptSteps& last) {
        stillOpen = openPopupRect();
        last.tap(120, 100);
      });
    });
  });
  EXPECT_LT(checkedColumn, 0x60) << "a check mark";
  EXPECT_EQ(uncheckedColumn, 255) << "no check mark";
  EXPECT_GE(greyedText, 0x90) << "grey text";
  EXPECT_LT(normalText, 0x60) << "dark text";
  EXPECT_NE(stillOpen.right, 0) << "a tap on a greyed item leaves the menu open";
  EXPECT_TRUE(commands.empty());
}

TEST_F(MenuBarTest, GreyedItemChosenByScriptDoesNothing) {
  EnableMenuItem(reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 40001)), 40013,
                 MF_BYCOMMAND | MF_GRAYED);
  // The greyed item chosen by script sends nothing and still closes the menu. The later choice of
  // 40014 shows the bar keeps working afterwards.
  runScript({"menu 40013"});
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(openPopupRect().right, 0) << "the menu was closed again";
  runScript({"menu 40014"});
  EXPECT_EQ(commands, std::vector<UINT>{40014});
}

TEST_F(MenuBarTest, TapOutsideClosesTheMenuAndGoesNowhere) {
  POINT button = buttonCentre(40001);
  runScript({}, [&](ScriptSteps& steps) {
    steps.tap(button.x, button.y);
    steps.tap(120, 100);
  });
  EXPECT_TRUE(commands.empty());
  // The tap that closes the menu is consumed, so the main window gets no pen message for it.
  EXPECT_TRUE(penMessages.empty()) << "the closing tap is not passed on";
  EXPECT_EQ(openPopupRect().right, 0);
}

TEST_F(MenuBarTest, GetSubMenuAnswersByButtonCommand) {
  HMENU whole = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
  ASSERT_NE(whole, nullptr);
  struct Case {
    LPARAM button;
    int position;  // in the whole menu, -1: none
    UINT firstItem;
  };
  for (const Case& c :
       {Case{40001, 0, 40013}, Case{40002, 1, 40011}, Case{40004, 2, 41001}, Case{999, -1, 0}}) {
    SCOPED_TRACE(c.button);
    // The answer must be the pop-up at the same position in the whole menu from SHCMBM_GETMENU. A
    // command no button has, such as 999, gives null.
    HMENU sub = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, c.button));
    if (c.position < 0) {
      EXPECT_EQ(sub, nullptr);
      continue;
    }
    EXPECT_EQ(sub, GetSubMenu(whole, c.position));
    EXPECT_EQ(GetMenuItemID(sub, 0), c.firstItem);
  }
}

TEST_F(MenuBarTest, NothingLeaksAcrossPopupsAndTheBarsEnd) {
  int gdiBefore = deviceLiveGdiObjects();
  // Two openings by script must leave the number of live GDI objects unchanged. Destroying the bar
  // must lower the number of live menus, which shows the bar's menu goes with it.
  runScript({"menu 41001", "menu 40010"});
  EXPECT_EQ(deviceLiveGdiObjects(), gdiBefore);
  int menusWithBar = deviceLiveMenus();
  DestroyWindow(bar);
  EXPECT_LT(deviceLiveMenus(), menusWithBar) << "the bar's menu is destroyed with it";
}

TEST_F(MenuBarTest, MenuFlagMakesOneButtonPerPopup) {
  SHMENUBARINFO info{};
  info.cbSize = sizeof info;
  info.hwndParent = main;
  // With SHCMBF_HMENU, resource 102 is loaded as a menu and one button is made per pop-up. The
  // labels come out the same as those built from the description.
  info.dwFlags = SHCMBF_HMENU;
  info.nToolBarId = 102;
  info.hInstRes = GetModuleHandleW(nullptr);
  ASSERT_TRUE(SHCreateMenuBar(&info));
  const MenuBar* record = menuBarOfWindow(info.hwndMB);
  ASSERT_NE(record, nullptr);
  std::vector<std::u16string> labels;
  for (const MenuBarButton& button : record->buttons) labels.push_back(button.label);
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"Tasks", u"Options", u"About"}));
}

TEST_F(MenuBarTest, BadDescriptionsMakeNoBar) {
  struct Case {
    const char* name;
    UINT id;
    std::vector<int> words;  // empty: no resource at all
  };
  const std::vector<Case> cases = {
      {"shorter than its count", 201, {102, 3, -2, 40001, 4, 24, 104, 0, 0}},
      {"names a missing menu", 202, {777, 1, -2, 40001, 4, 24, 104, 0, 0}},
      {"header cut", 203, {102}},
      {"no resource", 204, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case uses its own identifier, so the descriptions do not overwrite one another. The "no
    // resource" case registers nothing at all.
    if (!c.words.empty()) deviceRegisterResource(RT_RCDATA, c.id, bytesOfWords(c.words));
    int menusBefore = deviceLiveMenus();
    SHMENUBARINFO info{};
    info.cbSize = 36;
    info.hwndParent = main;
    info.nToolBarId = c.id;
    info.hInstRes = GetModuleHandleW(nullptr);
    // hwndMB is preset to a real window so the test can see that a failed call clears it to null.
    // The unchanged menu count shows a failed attempt leaves no menu behind.
    info.hwndMB = main;
    EXPECT_FALSE(SHCreateMenuBar(&info));
    EXPECT_EQ(info.hwndMB, nullptr);
    EXPECT_EQ(deviceLiveMenus(), menusBefore);
  }
}

}  // namespace

namespace {

// The keyboard's way into the menu bar: F10 opens the first button's pop-up, Alt with a label's
// first letter opens that button's; Down and Return then choose, as in any open menu.
struct KeyboardCase {
  const char* opening;  // the script's key
  int downs;            // Down presses before Return
  // The command the owner must receive once Return is pressed.
  UINT chosen;
};
void PrintTo(const KeyboardCase& c, std::ostream* out) {
  *out << c.opening << " and " << c.downs << " Down";
}

class MenuBarKeyboard : public MenuBarTest, public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(MenuBarKeyboard, OpensItsMenuAndArrowsAndReturnChoose) {
  // Focus on the main window so the scripted keys reach the bar's owner. parseScriptLine must
  // accept "key <opening>" as a command before the arrow keys are queued after it.
  SetFocus(main);
  RECT shown{};
  runScript({}, [&](ScriptSteps& steps) {
    ASSERT_EQ(parseScriptLine(std::string("key ") + GetParam().opening, steps),
              ScriptLine::Command);
    steps.then([&](ScriptSteps&) { shown = openPopupRect(); });
    for (int i = 0; i < GetParam().downs; ++i) steps.key(VK_DOWN);
    steps.key(VK_RETURN);
  });
  EXPECT_NE(shown.right, 0) << "a pop-up opened";
  EXPECT_EQ(commands, std::vector<UINT>{GetParam().chosen});
  EXPECT_EQ(openPopupRect().right, 0);
}

// Opening highlights no item, so the first Down lands on the first item. For example, F10 with one
// Down gives 40013, the Tasks pop-up's first item, and Alt+T with two Downs gives the next item,
// 40014.
INSTANTIATE_TEST_SUITE_P(Keys, MenuBarKeyboard,
                         ::testing::Values(KeyboardCase{"F10", 1, 40013},
                                           KeyboardCase{"ALT+T", 2, 40014},
                                           KeyboardCase{"ALT+O", 3, 40012},
                                           KeyboardCase{"ALT+A", 1, 41001}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(MenuBarTest, AltWithALetterNoButtonStartsWithOpensNothingAndEscapeClosesAMenu) {
  SetFocus(main);
  // No label starts with Q (the labels are Tasks, Options and About), so Alt+Q must open no
  // pop-up.
  runScript({"key ALT+Q"});
  EXPECT_EQ(openPopupRect().right, 0);
  runScript({"key ALT+T", "key ESCAPE"});
  EXPECT_TRUE(commands.empty()) << "Escape closed the menu Alt+T opened";
  EXPECT_EQ(openPopupRect().right, 0);
  EXPECT_TRUE(commands.empty());
}

}  // namespace
