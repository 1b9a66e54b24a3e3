/*
 * Registers the program's resources and reads them back through the Win32 resource calls: the
 * string table, the menu bar with its three sub-menus and two command IDs, the raw RCDATA
 * description of the menu bar, and the start of the About text. The helpers read one string into a
 * fixed buffer, copy one resource's bytes, and turn a menu's items into texts with "-" for each
 * separator. The test calls registerProgramResources before any lookup.
 */
#include "app/program_resources.h"

#include "platform/system/menu_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qvdict::app;

namespace {

std::u16string loadString(UINT id) {
  WCHAR buffer[100];
  // The buffer holds 100 characters with the terminator, so a longer string is cut to 99.
  LoadStringW(GetModuleHandleW(nullptr), id, buffer, 100);
  return buffer;
}

std::vector<BYTE> resourceBytes(LPCWSTR type, UINT id) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(id)), type);
  // An unknown type or id gives an empty vector, so the comparisons below fail instead of reading
  // through a null resource.
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  return {bytes, bytes + SizeofResource(nullptr, found)};
}

std::vector<std::u16string> itemTexts(HMENU menu) {
  std::vector<std::u16string> texts;
  for (const MenuItemData& item : findMenuData(menu)->items) {
    texts.push_back((item.flags & MF_SEPARATOR) != 0 ? u"-" : item.text);
  }
  return texts;
}

}  // namespace

TEST(ProgramResources, StringsMenuAndMenuBarDescription) {
  registerProgramResources();
  EXPECT_EQ(loadString(kTitleString), u"Japanese Dictionary");
  EXPECT_EQ(loadString(kClassNameString), u"");
  EXPECT_EQ(loadString(kTasksLabelString), u"Tasks");
  EXPECT_EQ(loadString(kOptionsLabelString), u"Options");
  EXPECT_EQ(loadString(kAboutLabelString), u"About");

  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(kMenuBarId));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(itemTexts(GetSubMenu(menu, 0)),
            (std::vector<std::u16string>{u"Copy Word", u"Copy Pronunciation", u"-", u"Exit"}));
  EXPECT_EQ(itemTexts(GetSubMenu(menu, 1)),
            (std::vector<std::u16string>{u"Search: Match Whole Word", u"Search: Match Case",
                                         u"Search: Romaji Pronunciation", u"-",
                                         u"Show Romaji Pronuncation", u"-", u"Full Dictionary"}));
  EXPECT_EQ(itemTexts(GetSubMenu(menu, 2)), (std::vector<std::u16string>{u"About..", u"Help.."}));
  // Positions count the separators, so position 4 is the romaji display item after the separator
  // at 3, and position 6 is Full Dictionary.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 1), 4), kShowRomajiCommand);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 1), 6), kFullDictionaryCommand);
  DestroyMenu(menu);

  // Words: menu 102, 3 buttons, then image -2, command, enabled, drop-down + auto-size, label, 0,
  // sub-menu.
  const std::vector<WORD> expected = {102,    3,      0xFFFE, 40001, 4,   24,  104, 0,
                                      0,      0xFFFE, 40002,  4,     24,  111, 0,   1,
                                      0xFFFE, 40004,  4,      24,    110, 0,   2};
  std::vector<WORD> words;
  const std::vector<BYTE> bytes = resourceBytes(RT_RCDATA, kMenuBarId);
  // Pairs of bytes become little-endian words, so bytes 0x66, 0x00 give 102; an odd last byte is
  // dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    words.push_back(static_cast<WORD>(bytes[i] | bytes[i + 1] << 8));
  EXPECT_EQ(words, expected);

  const std::vector<BYTE> about = resourceBytes(u"TEXT", kAboutTextId);
  ASSERT_GT(about.size(), 100u);
  // FF FE is the UTF-16 little-endian byte order mark.
  EXPECT_EQ(about[0], 0xFF);
  EXPECT_EQ(about[1], 0xFE);
}
