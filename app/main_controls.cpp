/*
 * Builds the main window's controls and records them in the search state, where the search, the
 * lookups and the menu handlers find them. Menu commands, lookups and key messages can arrive
 * before the controls exist, so the handlers here check those records first. Menu commands switch
 * on their identifier and flip search options or the romaji display. They keep check marks and
 * greyed items in step through the menu bar's submenus, which can be reached only when the shell
 * made a menu bar. The Search button and the search box's keyboard search both search and then
 * select the query.
 */
#include "app/main_controls.h"

#include "app/app_state.h"
#include "app/dictionary_choice.h"
#include "app/environment_checks.h"
#include "app/main_window.h"
#include "app/options_file.h"
#include "app/program_resources.h"
#include "definition/definition_view.h"
#include "definition/frame_window.h"
#include "search/search_command.h"
#include "widgets/about_window.h"
#include "widgets/label.h"
#include "widgets/pic_button.h"
#include "widgets/push_button.h"
#include "widgets/result_list_view.h"
#include "widgets/search_combo_box.h"

namespace qvdict::app {

using definition::definitionState;
using definition::paintDefinition;
using search::SearchControls;
using search::searchState;
using namespace widgets;

namespace {

constexpr int kPreviousBitmap = 801;
constexpr int kNextBitmap = 800;
// Search box limit with the terminator included, matching the 99-unit cut lookups make.
constexpr int kSearchTextLimit = 100;

// The definition pane in the main window, and its Previous and Next buttons inside it.
constexpr RECT kDefinitionPane = {8, 8, 232, 135};
// The arrows are children of the pane, so these positions are inside it: Previous spans x 181 to
// 199 and Next 199 to 217, side by side, from y 107 to 122 of the pane's 127.
constexpr int kArrowTop = 107;
constexpr int kPreviousLeft = 181;
constexpr int kNextLeft = 199;
constexpr int kArrowWidth = 18;
constexpr int kArrowHeight = 15;

// The definition pane takes no taps or pointer moves.
int ignoreInput(int value) { return value; }

// A search ends with the query selected, so that the next word typed replaces it.
void selectQuery() {
  // Does nothing before the search box exists.
  if (SearchComboBox* box = searchState().controls.searchBox) selectAllText(box);
}

// The Search button's action; the 0 return fits the button's callback.
int searchThenSelectQuery() {
  search::runSearch();
  selectQuery();
  return 0;
}

// The search box's keyboard search, followed by the same query selection as the button.
int searchFromKeyboardThenSelectQuery() {
  search::searchFromKeyboard();
  selectQuery();
  return 0;
}

// Glosses a page key moves the definition pane by: four wheel notches, most of the gloss area.
constexpr int kPageNotches = 4;

// Null when there is no menu bar, so check marks and greying do nothing without one.
HMENU subMenuOf(UINT button) {
  const HWND menuBar = appState().MenuBar;
  if (menuBar == nullptr) return nullptr;
  return reinterpret_cast<HMENU>(SendMessageW(menuBar, SHCMBM_GETSUBMENU, 0, button));
}

// Flips the search flag in place and mirrors it as the item's check mark.
void toggleSearchOption(bool& option, UINT command) {
  option = !option;
  setOptionCheck(command, option);
}

}  // namespace

void createControls(HWND mainWindow, HMODULE resourceModule) {
  SearchControls& controls = searchState().controls;
  controls.mainWindow = mainWindow;
  // Handed over so that the search command can grey or enable the copy items itself.
  controls.setCopyItemsEnabled = setCopyItemsEnabled;
  const RECT& area = kDefinitionPane;
  controls.definitionPane = definition::createFrameWindow(
      mainWindow, area.left, area.top, area.right - area.left, area.bottom - area.top,
      paintDefinition, ignoreInput, ignoreInput);
  const HWND pane = controls.definitionPane->window;
  controls.previousButton =
      createPicButton(pane, kPreviousLeft, kArrowTop, kArrowWidth, kArrowHeight, resourceModule,
                      kPreviousBitmap, search::historyBack, u"Previous Word Definition");
  controls.nextButton =
      createPicButton(pane, kNextLeft, kArrowTop, kArrowWidth, kArrowHeight, resourceModule,
                      kNextBitmap, search::historyForward, u"Next Word Definition");
  // Both arrows and the Search button start greyed.
  setEnabled(controls.nextButton, false);
  setEnabled(controls.previousButton, false);
  controls.searchBox = createSearchComboBox(mainWindow, 12, 142, 144, 21, 16, ES_AUTOHSCROLL,
                                            search::textChanged, searchFromKeyboardThenSelectQuery);
  setTextLimit(controls.searchBox, kSearchTextLimit);
  controls.searchButton =
      createPushButton(mainWindow, 162, 143, u"Search", 12, searchThenSelectQuery,
                       u"Search dictionary for selected string");
  setEnabled(controls.searchButton, false);
  controls.countLabel = createLabel(mainWindow, 13, 166, u"(No search results)", 11);
  controls.resultList = createResultListView(mainWindow, 8, 182, 224, 77, search::selectResult);
  addColour(controls.resultList, 0xA5A5A5);
  addColour(controls.resultList, 0x800000);
  addColour(controls.resultList, 0xDC0000);
  enableKeyTracking(controls.resultList);
}

bool handleCommand(WORD command) {
  // The menu bar is live before the dictionary is loaded and the controls exist (its message box
  // waits with the menu bar enabled): no command may act then, Exit included, so that answering
  // that message still ends the program with its own code.
  search::SearchState& search = searchState();
  const SearchControls& controls = search.controls;
  if (controls.definitionPane == nullptr) return true;
  switch (command) {
    // Copies whatever headword the pane shows; an empty one empties the clipboard.
    case kCopyWordCommand: copyToClipboard(definitionState().ShownHeadword.c_str()); return true;
    case kCopyPronunciationCommand:
      copyToClipboard(definitionState().ShownPronunciation.c_str());
      return true;
    // Options are written before the process ends. ExitProcess does not return, so this case never
    // falls into the next.
    case kExitCommand: writeOptions(); ExitProcess(0);
    case kMatchWholeWordCommand: toggleSearchOption(search.matchWholeWord, command); return true;
    case kMatchCaseCommand: toggleSearchOption(search.matchCase, command); return true;
    case kRomajiSearchCommand: toggleSearchOption(search.romajiSearch, command); return true;
    case kShowRomajiCommand:
      // The stored option is flipped first and then read back, so the pane and the check mark
      // follow the value that will be saved. The pane is then refreshed through setState with -1,
      // as the scroll paths do.
      toggleShowRomajiOption();
      definition::setShowRomaji(getOption(kShowRomajiSlot) != 0);
      setOptionCheck(kShowRomajiCommand, definitionState().showRomaji);
      definition::setState(controls.definitionPane, -1);
      return true;
    case kFullDictionaryCommand: toggleFullDictionary(controls.mainWindow); return true;
    case kAboutCommand: showAboutWindow(); return true;
    case kHelpCommand: openHelpPage(controls.mainWindow, u"help/help.htm"); return true;
    default: return false;
  }
}

void setOptionCheck(UINT command, bool checked) {
  if (HMENU options = subMenuOf(kOptionsButton))
    CheckMenuItem(options, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void setCopyItemsEnabled(bool enabled) {
  HMENU tasks = subMenuOf(kTasksButton);
  if (tasks == nullptr) return;
  // The two copy items always change together.
  for (UINT command : {kCopyWordCommand, kCopyPronunciationCommand}) {
    EnableMenuItem(tasks, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
}

void copyToClipboard(LPCWSTR text) { writeClipboardText(nullptr, text); }

void searchFor(LPCWSTR text) {
  SearchComboBox* box = searchState().controls.searchBox;
  // Does nothing before the controls exist, for example for a lookup that arrives early.
  if (box == nullptr) return;
  setText(box, text);
  focusEdit(box);
  searchThenSelectQuery();
}

bool scrollDefinitionPage(const MSG& message) {
  // GetKeyState is negative while Shift is held, so a value of 0 or more means Shift is up. Page
  // Up or Page Down without Shift then goes to the focused control as usual.
  if ((message.message != WM_KEYDOWN && message.message != WM_KEYUP) ||
      (message.wParam != VK_PRIOR && message.wParam != VK_NEXT) || GetKeyState(VK_SHIFT) >= 0)
    return false;
  definition::FrameWindow* pane = searchState().controls.definitionPane;
  if (pane == nullptr) return false;
  // Only the press scrolls: Page Down moves 4 notches down and Page Up 4 up. The release is still
  // taken, so the focused control never sees half of the pair.
  if (message.message == WM_KEYDOWN) {
    const int notches = message.wParam == VK_NEXT ? kPageNotches : -kPageNotches;
    // The pane is refreshed only when scrollGlosses reports that the glosses moved.
    if (definition::scrollGlosses(pane->memoryDC, notches)) definition::setState(pane, -1);
  }
  return true;
}

void focusSearchBox() {
  SearchComboBox* searchBox = searchState().controls.searchBox;
  if (searchBox != nullptr) focusEdit(searchBox);
}

}  // namespace qvdict::app
