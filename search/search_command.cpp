/*
 * Runs a dictionary search and keeps a back/forward history of the entries viewed, all held in one
 * shared SearchState reached through searchState(). setSearchEntries must supply the entry table
 * first, or runSearch does nothing. runSearch disables the Search button, opens a progress window,
 * clears the rows and the pane, and ranks the typed text. The ranking reports each match to
 * addResultRow, which collects entry numbers, and its end report closes the progress window. The
 * list then asks writeResultRowText for each row's text when it shows the row. Choosing a row
 * shows the entry and records it in the history, and historyBack and historyForward move through
 * that history, switching the Previous and Next buttons on and off.
 */
#include "search/search_command.h"

#include <string>

#include "definition/definition_view.h"
#include "definition/frame_window.h"
#include "dictionary/full_ranking.h"
#include "dictionary/matcher.h"
#include "dictionary/row_text.h"
#include "widgets/label.h"
#include "widgets/message_pump.h"
#include "widgets/pic_button.h"
#include "widgets/progress_window.h"
#include "widgets/push_button.h"
#include "widgets/result_list_view.h"
#include "widgets/search_combo_box.h"

namespace qvdict::search {

using namespace dictionary;
using namespace widgets;
using definition::definitionState;
using definition::showEntry;

namespace {

// The progress window's full scale, so the value passed to showSearchProgress is a percentage.
constexpr int kProgressTotal = 100;

// The menu callback is optional: with none set, the call does nothing.
void setCopyItemsEnabled(bool enabled) {
  const SearchControls& controls = searchState().controls;
  if (controls.setCopyItemsEnabled != nullptr) controls.setCopyItemsEnabled(enabled);
}

void showCount() {
  const auto count = static_cast<int>(searchState().ResultList.size());
  WCHAR text[64];
  if (count >= 2) {
    // "seach" is spelt so on purpose: the count label has always shown this text (and its width is
    // fitted to it). Keep it.
    wsprintfW(text, u"(%d seach results)", count);
  } else {
    // Both fixed texts are well under the 64 characters of the buffer, so the copy and its
    // terminator always fit.
    std::u16string_view fixed = count == 1 ? u"(One search result)" : u"(No search results)";
    fixed.copy(text, fixed.size());
    text[fixed.size()] = 0;
  }
  setText(searchState().controls.countLabel, text);
}

// Shows a chosen entry in the definition pane. Copy Word and Copy Pronunciation are enabled
// exactly while the pane shows an entry, whichever way it was chosen (a row, Previous, Next).
void showChosenEntry(std::int32_t entry) {
  showEntry(entry);
  definition::setState(searchState().controls.definitionPane, -1);
  setCopyItemsEnabled(definitionState().shown.has_value());
}

// Callers keep history.cursor within entries before calling this; it does no range check of its
// own.
void showHistoryEntry() {
  const History& history = searchState().history;
  showChosenEntry(history.entries[history.cursor]);
}

int historyLength() { return static_cast<int>(searchState().history.entries.size()); }

// A result row's texts, made from its entry when the list draws or reports the row: the
// headword, and the glosses' summary.
void writeResultRowText(int row, int column, LPWSTR text, int size) {
  const SearchState& state = searchState();
  // Both columns start from the row's dictionary line: column 0 takes the headword, and any other
  // column takes a summary.
  const std::u16string_view line = entryView(*state.entries, state.ResultList[row]);
  std::u16string summary;
  if (column != 0 && !state.fullDictionary) summary = glossSummary(line);
  // In the full dictionary, a row's note is used only if that row has one; rows beyond rowNotes
  // get an empty note.
  if (column != 0 && state.fullDictionary)
    summary = fullRowSummary(line, row < static_cast<int>(state.buffers.rowNotes.size())
                                       ? state.buffers.rowNotes[row]
                                       : std::u16string_view());
  const std::u16string_view shown = column == 0 ? rowHeadword(line) : summary;
  // Copies at most size - 1 characters to leave room for the terminator, so size must be at least
  // 1. For example, size 4 and a six-character headword give three characters and a 0.
  const std::size_t copied = shown.copy(text, static_cast<std::size_t>(size - 1));
  text[copied] = 0;
}

// No rows, and the pane back to its instructions with nothing to copy.
void clearRowsAndPane() {
  const SearchControls& controls = searchState().controls;
  showEntry(-1);
  clearRows(controls.resultList);
  definition::setState(controls.definitionPane, 1);
  setCopyItemsEnabled(false);
}

}  // namespace

SearchState& searchState() {
  static SearchState state;
  return state;
}

// Only the pointer is kept, so the table must outlive every search that uses it.
void setSearchEntries(const dictionary::EntryTable* table, bool fullDictionary) {
  SearchState& state = searchState();
  state.entries = table;
  state.fullDictionary = fullDictionary;
}

void clearSearch() {
  SearchState& state = searchState();
  const SearchControls& controls = state.controls;
  clearRowsAndPane();
  state.ResultList.clear();
  // Both Previous and Next are turned off along with the history, because nothing is left to step
  // to.
  state.history = History{};
  setEnabled(controls.previousButton, false);
  setEnabled(controls.nextButton, false);
  showCount();
  definitionState().ShownHeadword.clear();
  definitionState().ShownPronunciation.clear();
}

int textChanged(std::int32_t* textLength) {
  const SearchState& state = searchState();
  // While a search runs, the button stays off whatever is typed; runSearch turns it back on when
  // it finishes.
  if (!state.searchRunning) setEnabled(state.controls.searchButton, *textLength > 0);
  return 0;
}

int runSearch() {
  SearchState& state = searchState();
  SearchControls& controls = state.controls;
  History& history = state.history;
  // Guards against re-entry: the pumpMessages calls below dispatch input, which could reach
  // runSearch again.
  if (state.searchRunning || state.entries == nullptr) return 0;
  state.searchRunning = true;
  setEnabled(controls.searchButton, false);

  // The cursor moves to the last history entry, so nothing lies after it and Next goes off.
  history.cursor = historyLength() - 1;
  setEnabled(controls.nextButton, false);
  if (historyLength() > 0) setEnabled(controls.previousButton, true);

  state.progress = createProgressWindow(controls.mainWindow, u"Searching....", kProgressTotal);
  clearRowsAndPane();
  // Lets the progress window and the emptied list and pane paint before the ranking holds the
  // thread.
  pumpMessages();

  setRedraw(controls.resultList, false);
  state.ResultList.clear();
  // The buffer holds the text plus its terminator, then is cut to the length actually written.
  std::u16string typed(textLengthOf(controls.searchBox) + 1, u'\0');
  getText(controls.searchBox, typed.data());
  typed.resize(std::char_traits<char16_t>::length(typed.c_str()));
  addToHistory(controls.searchBox, typed.c_str());

  const std::u16string text = searchedText(typed, state.romajiSearch, state.fullDictionary);
  // With nothing to search for, only the end report is sent, which closes the progress window and
  // adds no row.
  if (text.empty()) {
    addResultRow(kSearchEndReport, 0,
                 nullptr);  // nothing to look for: only close the progress window
  } else {
    reportResults(*state.entries,
                  rankSearch(*state.entries, text, state.matchCase, state.matchWholeWord,
                             state.fullDictionary, showSearchProgress, state.buffers),
                  addResultRow);
  }

  // Only the row count and the text callback go to the list, and each row's text is made when the
  // list needs it.
  showRowsFrom(controls.resultList, static_cast<int>(state.ResultList.size()), writeResultRowText,
               0);
  pumpMessages();
  setRedraw(controls.resultList, true);
  pumpMessages();
  // The running flag is cleared only after the final pumps, so a search asked for during them is
  // refused.
  state.searchRunning = false;
  setEnabled(controls.searchButton, true);
  showCount();
  definitionState().ShownHeadword.clear();
  definitionState().ShownPronunciation.clear();
  return 0;
}

int searchFromKeyboard() {
  const SearchState& state = searchState();
  // The keyboard path makes the same checks as the button: no search already running, and some
  // text in the box.
  if (!state.searchRunning && textLengthOf(state.controls.searchBox) > 0) runSearch();
  return 0;
}

void showSearchProgress(int percent) {
  SearchState& state = searchState();
  if (state.progress != nullptr) setProgress(state.progress, percent);
}

// Codes of 0 or more are entry numbers; negative codes other than kSearchEndReport are ignored.
void addResultRow(std::int32_t code, std::uint32_t, const char16_t*) {
  SearchState& state = searchState();
  if (code == kSearchEndReport) {
    if (state.progress != nullptr) {
      closeProgressWindow(state.progress);  // which frees it
      state.progress = nullptr;
    }
  } else if (code >= 0) {
    state.ResultList.push_back(code);  // the list asks for the row's texts when it shows it
  }
}

int selectResult(int row, LPCWSTR) {
  const SearchState& state = searchState();
  // Rows outside the result list are ignored, so neither the pane nor the history changes.
  if (row < 0 || row >= static_cast<int>(state.ResultList.size())) return 0;
  showChosenEntry(state.ResultList[row]);
  // recordHistory reads definitionState().SelectedEntry, so it runs only after the entry has been
  // shown.
  recordHistory();
  return 0;
}

void recordHistory() {
  const std::int32_t selected = definitionState().SelectedEntry;
  const SearchControls& controls = searchState().controls;
  History& history = searchState().history;
  if (selected == -1) return;
  // Choosing the same entry again, or no entry (-1), adds nothing to the history.
  if (historyLength() > 0 && history.entries.back() == selected) return;
  if (historyLength() > 0) setEnabled(controls.previousButton, true);
  // Always appends and moves the cursor to the end. For example, entries [5, 9, 12] with the
  // cursor at 0 and entry 7 chosen become [5, 9, 12, 7] with the cursor at 3.
  history.entries.push_back(selected);
  history.cursor = historyLength() - 1;
  setEnabled(controls.nextButton, false);
}

int historyBack() {
  const SearchControls& controls = searchState().controls;
  History& history = searchState().history;
  if (historyLength() == 0 || history.cursor <= 0) {
    setEnabled(controls.previousButton, false);
    return 0;
  }
  --history.cursor;
  // At the first entry there is nothing further back, so Previous goes off; Next comes on because
  // an entry now lies ahead.
  if (history.cursor == 0) setEnabled(controls.previousButton, false);
  setEnabled(controls.nextButton, true);
  showHistoryEntry();
  return 0;
}

int historyForward() {
  const SearchControls& controls = searchState().controls;
  History& history = searchState().history;
  if (historyLength() == 0 || history.cursor + 1 >= historyLength()) return 0;
  ++history.cursor;
  showHistoryEntry();
  // Reaching the last entry switches Next off; Previous is on, since at least one entry now lies
  // behind.
  if (history.cursor + 1 == historyLength()) setEnabled(controls.nextButton, false);
  setEnabled(controls.previousButton, true);
  return 0;
}

}  // namespace qvdict::search
