/*
 * Registers the program's string table, menu 102, the menu bar description (RCDATA 102) and the
 * About text (TEXT 51000) with the device. The menu bar description is built from kMenuBarButtons
 * as little-endian 16-bit words, and the About text is stored as little-endian UTF-16 bytes. The
 * buttons' sub-menu numbers 0, 1 and 2 follow the order of the popups Tasks, Options and About in
 * menu 102, so the button table and the popup list change together.
 */
#include "app/program_resources.h"

#include <vector>

#include "app/about_text.h"

namespace qvdict::app {

namespace {

// -2 cast to a 16-bit word is 0xFFFE, the value put in each button's image slot.
constexpr WORD kNoImage = static_cast<WORD>(-2);
constexpr WORD kEnabled = 4;                     // TBSTATE_ENABLED
constexpr WORD kDropDownAutoSize = 0x08 | 0x10;  // TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE

// One menu bar button: its command identifier, the string identifier of its label and the number
// of the popup it opens.
struct MenuBarButton {
  WORD command;
  WORD label;
  WORD subMenu;
};

constexpr MenuBarButton kMenuBarButtons[] = {
    {kTasksButton, kTasksLabelString, 0},
    {kOptionsButton, kOptionsLabelString, 1},
    {kAboutButton, kAboutLabelString, 2},
};

// Little-endian 16-bit words: the menu, the button count, then per button its image, command,
// state, style, label string, 0 and sub-menu.
std::vector<BYTE> menuBarDescription() {
  // The two leading words are the menu identifier 102 and the button count; three buttons of seven
  // words each give 2 + 21 = 23 words, so 46 bytes.
  std::vector<WORD> words = {static_cast<WORD>(kMenuBarId),
                             static_cast<WORD>(std::size(kMenuBarButtons))};
  for (const MenuBarButton& button : kMenuBarButtons) {
    // The fixed 0 sits between the label string and the sub-menu number, as the word layout above
    // requires.
    words.insert(words.end(), {kNoImage, button.command, kEnabled, kDropDownAutoSize, button.label,
                               0, button.subMenu});
  }
  std::vector<BYTE> bytes;
  // Each word goes low byte first: 102 (0x0066) becomes the bytes 0x66, 0x00.
  for (WORD word : words)
    bytes.insert(bytes.end(), {static_cast<BYTE>(word & 0xFF), static_cast<BYTE>(word >> 8)});
  return bytes;
}

// Each UTF-16 unit goes low byte first with no terminator added, so u"A" (0x0041) gives 0x41,
// 0x00; a surrogate pair goes as its two units.
std::vector<BYTE> utf16Bytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  for (char16_t unit : text)
    bytes.insert(bytes.end(), {static_cast<BYTE>(unit & 0xFF), static_cast<BYTE>(unit >> 8)});
  return bytes;
}

// A separator item: empty text, command 0 and the MF_SEPARATOR flag.
MenuTemplateItem separator() { return {u"", 0, MF_SEPARATOR}; }

}  // namespace

void registerProgramResources() {
  // The class name string is registered empty.
  deviceRegisterStringTable({
      {kTitleString, u"Japanese Dictionary"},
      {kClassNameString, u""},
      {kTasksLabelString, u"Tasks"},
      {kOptionsLabelString, u"Options"},
      {kAboutLabelString, u"About"},
  });
  deviceRegisterMenu(kMenuBarId, {
                                     {u"Tasks",
                                      0,
                                      MF_POPUP,
                                      {
                                          {u"Copy Word", kCopyWordCommand},
                                          {u"Copy Pronunciation", kCopyPronunciationCommand},
                                          separator(),
                                          {u"Exit", kExitCommand},
                                      }},
                                     {u"Options",
                                      0,
                                      MF_POPUP,
                                      {
                                          {u"Search: Match Whole Word", kMatchWholeWordCommand},
                                          {u"Search: Match Case", kMatchCaseCommand},
                                          {u"Search: Romaji Pronunciation", kRomajiSearchCommand},
                                          separator(),
                                          // "Pronuncation" is spelt so on purpose: the menu has
                                          // always shown this text. Keep it.
                                          {u"Show Romaji Pronuncation", kShowRomajiCommand},
                                          separator(),
                                          {u"Full Dictionary", kFullDictionaryCommand},
                                      }},
                                     {u"About",
                                      0,
                                      MF_POPUP,
                                      {
                                          {u"About..", kAboutCommand},
                                          {u"Help..", kHelpCommand},
                                      }},
                                 });
  // The menu bar description is registered under the same identifier 102 as the menu, as RCDATA.
  deviceRegisterResource(RT_RCDATA, kMenuBarId, menuBarDescription());
  deviceRegisterResource(u"TEXT", kAboutTextId, utf16Bytes(kAboutText));
}

}  // namespace qvdict::app
