// Menus as data: loading a registered template, check and grey states with their previous
// values, sub-menus, insertion, and destruction.
#include <gtest/gtest.h>

#include "platform/system/menu_data.h"
#include "platform/winapi.h"

namespace {

// The all-ones UINT that GetMenuItemID and GetMenuState return when no item matches; a pop-up item
// also reports it as its ID.
constexpr UINT NO_ITEM = static_cast<UINT>(-1);

// Each test starts from its own freshly loaded copy of template 102, and it must leave the count
// of live menus as it found it; a test that destroys the bar itself sets bar to null so TearDown
// does not destroy it again.
class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the template is loaded, so the comparison in TearDown covers the bar and the
    // three pop-ups that the load creates.
    liveBefore = deviceLiveMenus();
    // Three top-level entries. Tasks and Options carry MF_POPUP, while About has flags 0 but does
    // have items, and the first test shows that this alone makes it a pop-up. Options starts with
    // one checked item (40010) and one greyed item (40009), the states that the check and enable
    // tests begin from.
    deviceRegisterMenu(102, {
                                {u"Tasks",
                                 0,
                                 MF_POPUP,
                                 {{u"Copy Word", 40013},
                                  {u"Copy Pronunciation", 40014},
                                  {u"", 0, MF_SEPARATOR},
                                  {u"Exit", 50006}}},
                                {u"Options",
                                 0,
                                 MF_POPUP,
                                 {{u"Search: Match Whole Word", 40011},
                                  {u"Search: Match Case", 40010, MF_CHECKED},
                                  {u"", 0, MF_SEPARATOR},
                                  {u"Show Romaji", 40009, MF_GRAYED}}},
                                {u"About", 0, 0, {{u"About..", 41001}, {u"Help..", 41003}}},
                            });
    bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(102));
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    // Null when the test has already destroyed the bar.
    if (bar) DestroyMenu(bar);
    EXPECT_EQ(deviceLiveMenus(), liveBefore) << "menus leaked";
  }
  int liveBefore = 0;
  HMENU bar = nullptr;
};

TEST_F(Menus, TemplateBecomesPopupsWithItems) {
  // Only the three top-level entries count, not the items inside their pop-ups.
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  HMENU tasks = GetSubMenu(bar, 0), options = GetSubMenu(bar, 1), about = GetSubMenu(bar, 2);
  ASSERT_NE(tasks, nullptr);
  ASSERT_NE(options, nullptr);
  ASSERT_NE(about, nullptr);  // items alone make a pop-up
  // An index past the end and a plain command item both give null rather than a handle.
  EXPECT_EQ(GetSubMenu(bar, 3), nullptr);
  EXPECT_EQ(GetSubMenu(tasks, 0), nullptr);
  EXPECT_EQ(GetMenuItemCount(tasks), 4);
  EXPECT_EQ(GetMenuItemCount(options), 4);

  const UINT tasksIds[] = {40013, 40014, 0, 50006};
  // The separator at index 2 reports ID 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetMenuItemID(tasks, i), tasksIds[i]) << i;
  EXPECT_EQ(GetMenuItemID(tasks, 4), NO_ITEM);
  EXPECT_EQ(GetMenuItemID(bar, 0), NO_ITEM);  // a pop-up item

  // For a pop-up item, the state holds the sub-menu's item count in the byte above the flags:
  // Options has 4 items, so the result is 4 << 8 = 0x400 ORed with MF_POPUP.
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), (4u << 8) | MF_POPUP);
  EXPECT_EQ(GetMenuState(tasks, 2, MF_BYPOSITION), MF_SEPARATOR);
  // A lookup by command from the bar searches inside its pop-ups.
  EXPECT_EQ(GetMenuState(bar, 40010, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(GetMenuState(bar, 40009, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(bar, 12345, MF_BYCOMMAND), NO_ITEM);

  const MenuData* data = findMenuData(options);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->items[0].text, u"Search: Match Whole Word");
  // The separator's text is kept as an empty string.
  EXPECT_EQ(data->items[2].text, u"");
  EXPECT_EQ(findMenuData(bar)->items[0].text, u"Tasks");
}

TEST_F(Menus, EachLoadIsAFreshCopy) {
  HMENU second = LoadMenuW(nullptr, MAKEINTRESOURCEW(102));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, bar);
  // The check changes only bar's copy, so each load copies the template's items rather than
  // sharing them.
  CheckMenuItem(bar, 40011, MF_BYCOMMAND | MF_CHECKED);
  EXPECT_EQ(GetMenuState(second, 40011, MF_BYCOMMAND), MF_UNCHECKED);
  EXPECT_TRUE(DestroyMenu(second));
  // ID 103 was never registered.
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(103)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(Menus, CheckAndEnableReturnThePreviousState) {
  HMENU options = GetSubMenu(bar, 1);
  // previous is what the call must return; stateAfter is what GetMenuState reports afterwards.
  struct Step {
    UINT item;
    UINT flags;
    DWORD previous;
    UINT stateAfter;
  };
  // Checking an already checked item returns MF_CHECKED and leaves it unchanged. Position 1 is
  // 40010, which the template checked. Checking 40009 keeps its MF_GRAYED bit, so check and grey
  // states are stored independently.
  const Step checks[] = {
      {40011, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
      {40011, MF_BYCOMMAND | MF_CHECKED, MF_CHECKED, MF_CHECKED},
      {40011, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, MF_UNCHECKED},
      {1, MF_BYPOSITION | MF_UNCHECKED, MF_CHECKED, MF_UNCHECKED},  // 40010
      {40009, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, MF_CHECKED | MF_GRAYED},
  };
  for (const Step& s : checks) {
    EXPECT_EQ(CheckMenuItem(options, s.item, s.flags), s.previous) << s.item;
    // Only the addressing bit is passed on, so the state is read the same way the item was
    // changed.
    EXPECT_EQ(GetMenuState(options, s.item, s.flags & MF_BYPOSITION), s.stateAfter) << s.item;
  }
  // The previous value holds only the enable state, never the check bit. Position 0 is 40011,
  // which the checks above left unchecked, so greying it leaves MF_GRAYED alone.
  const Step enables[] = {
      {40009, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, MF_CHECKED},
      {40009, MF_BYCOMMAND | MF_DISABLED, MF_ENABLED, MF_CHECKED | MF_DISABLED},
      {40009, MF_BYCOMMAND | MF_GRAYED, MF_DISABLED, MF_CHECKED | MF_GRAYED},
      {0, MF_BYPOSITION | MF_GRAYED, MF_ENABLED, MF_GRAYED},
  };
  for (const Step& s : enables) {
    EXPECT_EQ(static_cast<DWORD>(EnableMenuItem(options, s.item, s.flags)), s.previous) << s.item;
    EXPECT_EQ(GetMenuState(options, s.item, s.flags & MF_BYPOSITION), s.stateAfter) << s.item;
  }
  // EnableMenuItem returns a signed value, so its failure is compared with -1 directly.
  EXPECT_EQ(CheckMenuItem(options, 12345, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(options, 9, MF_BYPOSITION), -1);
  // By command from the top menu reaches the item inside the pop-up.
  EXPECT_EQ(CheckMenuItem(bar, 40013, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  // Position 0 of Tasks is command 40013.
  EXPECT_EQ(GetMenuState(GetSubMenu(bar, 0), 0, MF_BYPOSITION), MF_CHECKED);
}

TEST_F(Menus, InsertAppendAndOwnedSubmenus) {
  HMENU paste = CreatePopupMenu();
  // A position of -1 appends; this item has neither MF_STRING nor text.
  ASSERT_TRUE(InsertMenuW(paste, static_cast<UINT>(-1), MF_BYPOSITION, 0, nullptr));
  ASSERT_TRUE(InsertMenuW(paste, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING | MF_GRAYED, 0,
                          u"Paste"));
  // "First" goes in at position 0, ahead of the two appended items. The next call inserts by
  // command before the item whose ID is 7, so "Before First" ends up at index 0.
  ASSERT_TRUE(InsertMenuW(paste, 0, MF_BYPOSITION, 7, u"First"));
  ASSERT_TRUE(InsertMenuW(paste, 7, MF_BYCOMMAND, 8, u"Before First"));
  // The text given with a separator is dropped (see index 4 below).
  ASSERT_TRUE(AppendMenuW(paste, MF_SEPARATOR, 0, u"ignored"));
  EXPECT_FALSE(InsertMenuW(paste, 99, MF_BYCOMMAND, 9, u"x"));
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
  // MF_OWNERDRAW items are refused.
  EXPECT_FALSE(AppendMenuW(paste, MF_OWNERDRAW, 9, nullptr));

  const MenuData* data = findMenuData(paste);
  // In order: Before First, First, the item without text, Paste, and the separator.
  ASSERT_EQ(data->items.size(), 5u);
  EXPECT_EQ(data->items[0].text, u"Before First");
  EXPECT_EQ(data->items[1].id, 7u);
  EXPECT_EQ(data->items[3].text, u"Paste");
  // Neither the addressing bit nor the string bit is kept in the stored flags.
  EXPECT_EQ(data->items[3].flags, MF_GRAYED);
  EXPECT_EQ(data->items[4].flags, MF_SEPARATOR);
  EXPECT_EQ(data->items[4].text, u"");

  // Inserted into the bar, the pop-up belongs to it: destroying the bar destroys it.
  ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(paste), u"Edit"));
  EXPECT_EQ(GetSubMenu(bar, 3), paste);
  // Refused: a cycle (bar already holds paste), a menu inside itself, and a value that is no menu
  // handle.
  EXPECT_FALSE(AppendMenuW(paste, MF_POPUP, reinterpret_cast<UINT_PTR>(bar), u"Cycle"));
  EXPECT_FALSE(AppendMenuW(paste, MF_POPUP, reinterpret_cast<UINT_PTR>(paste), u"Self"));
  EXPECT_FALSE(AppendMenuW(bar, MF_POPUP, 0x4321, u"Bad"));
  // Once the bar is destroyed, its handle is dead to every menu call.
  ASSERT_TRUE(DestroyMenu(bar));
  EXPECT_EQ(findMenuData(paste), nullptr);
  EXPECT_FALSE(DestroyMenu(bar));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_EQ(GetMenuItemCount(bar), -1);
  EXPECT_EQ(CheckMenuItem(bar, 40010, MF_CHECKED), static_cast<DWORD>(-1));
  // Keeps TearDown from destroying the bar again; its live-menu check then also proves that paste
  // was freed with the bar.
  bar = nullptr;
}

}  // namespace
