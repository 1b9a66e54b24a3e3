/*
 * Holds the search command's state and handlers. runSearch reads the search box, trims the text
 * and converts it from romaji when asked, then passes it to searchDictionary. The matcher reports
 * back through addResultRow, which handles progress, result rows and the end report that closes
 * the progress window. ResultList keeps each row's entry in row order, so selectResult can turn a
 * row into SelectedEntry and record it. historyBack and historyForward move the cursor over the
 * recorded entries and keep Previous and Next enabled to match.
 */
#include "dictionary/search_command.h"

#include <string>

#include "definition/definition_view.h"
#include "definition/frame_window.h"
#include "dictionary/matcher.h"
#include "dictionary/romaji.h"
#include "dictionary/row_text.h"
#include "widgets/label.h"
#include "widgets/message_pump.h"
#include "widgets/pic_button.h"
#include "widgets/progress_window.h"
#include "widgets/push_button.h"
#include "widgets/result_list_view.h"
#include "widgets/search_combo_box.h"

SearchControls searchControls;
bool matchCase = false;
bool matchWholeWord = false;
bool romajiSearch = false;
std::vector<std::int32_t> ResultList;
History history;

namespace {

// Stays null until setSearchEntries is called; until then runSearch returns at once.
const EntryTable* gEntries = nullptr;
ProgressWindow* gProgress = nullptr;
bool gSearchRunning = false;

constexpr int kProgressTotal = 100;

void setCopyItemsEnabled(bool enabled) {
  if (searchControls.setCopyItemsEnabled != nullptr) searchControls.setCopyItemsEnabled(enabled);
}

void showCount() {
  const auto count = static_cast<int>(ResultList.size());
  WCHAR text[64];
  // Two or more results use the formatted count; zero and one use fixed wording, copied with a
  // terminator added.
  if (count >= 2) {
    wsprintfW(text, u"(%d seach results)", count);
  } else {
    std::u16string_view fixed = count == 1 ? u"(One search result)" : u"(No search results)";
    fixed.copy(text, fixed.size());
    text[fixed.size()] = 0;
  }
  setText(searchControls.countLabel, text);
}

void showHistoryEntry() {
  // The callers check that the cursor lies within the entries before calling this.
  SelectedEntry = history.entries[history.cursor];
  setState(searchControls.definitionPane, -1);
}

int historyLength() { return static_cast<int>(history.entries.size()); }

}  // namespace

void setSearchEntries(const EntryTable* table) { gEntries = table; }

int textChanged(std::int32_t* textLength) {
  if (!gSearchRunning) setEnabled(searchControls.searchButton, *textLength > 0);
  return 0;
}

int runSearch() {
  if (gSearchRunning || gEntries == nullptr) return 0;
  gSearchRunning = true;
  setEnabled(searchControls.searchButton, false);

  // The cursor rests on the newest recorded entry, so Previous goes back from it and Next has
  // nothing beyond it.
  history.cursor = historyLength() - 1;
  setEnabled(searchControls.nextButton, false);
  if (historyLength() > 0) setEnabled(searchControls.previousButton, true);

  gProgress = createProgressWindow(searchControls.mainWindow, u"Searching....", kProgressTotal);
  SelectedEntry = -1;
  clearRows(searchControls.resultList);
  setState(searchControls.definitionPane, 1);
  setCopyItemsEnabled(false);
  // Lets the cleared list and the progress window paint before the search keeps the thread busy.
  pumpMessages();

  // Redraw stays off while the rows are added, so the list repaints once after the search.
  setRedraw(searchControls.resultList, false);
  ResultList.clear();
  // Leaves room for the terminator that getText writes; the resize then cuts the text at the first
  // NUL.
  std::u16string typed(searchControls.searchBox->textLength + 1, u'\0');
  getText(searchControls.searchBox, typed.data());
  typed.resize(std::char_traits<char16_t>::length(typed.c_str()));
  addToHistory(searchControls.searchBox, typed.c_str());

  std::u16string text(trimBlanks(typed));
  if (romajiSearch) text = romajiToKana(text);
  // The matcher is not called when the box holds only blanks, so the end report is sent here.
  if (text.empty()) {
    addResultRow(kSearchEndReport, 0, nullptr);  // nothing to look for: only close the progress window
  } else {
    searchDictionary(*gEntries, text, matchCase, matchWholeWord, addResultRow);
  }

  pumpMessages();
  setRedraw(searchControls.resultList, true);
  pumpMessages();
  gSearchRunning = false;
  setEnabled(searchControls.searchButton, true);
  showCount();
  ShownHeadword[0] = 0;
  ShownPronunciation[0] = 0;
  return 0;
}

int searchFromKeyboard() {
  if (!gSearchRunning && searchControls.searchBox->textLength > 0) runSearch();
  return 0;
}

void addResultRow(std::int32_t code, std::uint32_t length, const char16_t* text) {
  // A negative code other than the end report gives the progress value, and -code goes to the
  // progress window; a code of zero or more is an entry with its line.
  if (code == kSearchEndReport) {
    if (gProgress != nullptr) {
      closeProgressWindow(gProgress);
      delete gProgress;
      gProgress = nullptr;
    }
  } else if (code < 0) {
    if (gProgress != nullptr) setProgress(gProgress, -code);
  } else {
    const std::u16string_view line(text, length);
    const std::u16string headword(rowHeadword(line));
    const std::u16string summary = glossSummary(line);
    // The row and its entry are added together, so row k always matches ResultList[k].
    ResultList.push_back(code);
    addRow(searchControls.resultList, headword.c_str(), summary.c_str(), 0);
  }
}

int selectResult(int row, LPCWSTR) {
  // A negative row means the selection was cleared, and an out-of-range row has no entry, so both
  // do nothing.
  if (row < 0 || row >= static_cast<int>(ResultList.size())) return 0;
  SelectedEntry = ResultList[row];
  setState(searchControls.definitionPane, -1);
  setCopyItemsEnabled(true);
  recordHistory();
  return 0;
}

void recordHistory() {
  if (SelectedEntry == -1) return;
  // A repeat of the newest entry is not added; selecting the same row twice records it once.
  if (historyLength() > 0 && history.entries.back() == SelectedEntry) return;
  if (historyLength() > 0) setEnabled(searchControls.previousButton, true);
  history.entries.push_back(SelectedEntry);
  history.cursor = historyLength() - 1;
  setEnabled(searchControls.nextButton, false);
}

int historyBack() {
  // With the cursor at 0 nothing lies earlier, so Previous is greyed.
  if (historyLength() == 0 || history.cursor <= 0) {
    setEnabled(searchControls.previousButton, false);
    return 0;
  }
  --history.cursor;
  if (history.cursor == 0) setEnabled(searchControls.previousButton, false);
  setEnabled(searchControls.nextButton, true);
  showHistoryEntry();
  return 0;
}

int historyForward() {
  if (historyLength() == 0 || history.cursor + 1 >= historyLength()) return 0;
  ++history.cursor;
  showHistoryEntry();
  // For example, with 3 entries the cursor moves from 1 to 2; 2 + 1 == 3, so Next is greyed.
  if (history.cursor + 1 == historyLength()) setEnabled(searchControls.nextButton, false);
  setEnabled(searchControls.previousButton, true);
  return 0;
}
