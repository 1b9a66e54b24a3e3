// The search command: the glue between the main window's controls and the matcher. The Search
// button runs a search with a progress window and fills the result list and the count label; a
// tapped row shows its entry in the definition pane and joins the history that Previous and
// Next walk.
#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/entry_store.h"
#include "dictionary/matcher.h"
#include "platform/winapi.h"

namespace qvdict::definition {
struct FrameWindow;
}  // namespace qvdict::definition

namespace qvdict::widgets {
struct SearchComboBox;
struct PushButton;
struct PicButton;
struct Label;
struct ResultListView;
struct ProgressWindow;
}  // namespace qvdict::widgets

namespace qvdict::search {

using widgets::Label;
using widgets::PicButton;
using widgets::ProgressWindow;
using widgets::PushButton;
using widgets::ResultListView;
using widgets::SearchComboBox;

// The controls the command works with; the main window fills them in as it creates them.
struct SearchControls {
  HWND mainWindow = nullptr;
  SearchComboBox* searchBox = nullptr;
  PushButton* searchButton = nullptr;
  Label* countLabel = nullptr;
  ResultListView* resultList = nullptr;
  PicButton* previousButton = nullptr;
  PicButton* nextButton = nullptr;
  definition::FrameWindow* definitionPane = nullptr;
  // Greys (false) or enables (true) Copy Word and Copy Pronunciation; may be absent.
  void (*setCopyItemsEnabled)(bool enabled) = nullptr;
};

// The entries viewed, in the order they were recorded, and the cursor Previous and Next move.
struct History {
  std::vector<std::int32_t> entries;
  std::int32_t cursor = 0;
};

// The command's state, one for the program (searchState()).
struct SearchState {
  SearchControls controls;
  // Search options, off at every start.
  bool matchCase = false;
  bool matchWholeWord = false;
  bool romajiSearch = false;
  // The entries of the current rows, in row order.
  std::vector<std::int32_t> ResultList;
  History history;
  const dictionary::EntryTable* entries =
      nullptr;                         // the dictionary searched; set once it is loaded
  bool fullDictionary = false;         // entries is the full dictionary, ranked as such
  dictionary::SearchBuffers buffers;   // kept from one search to the next
  ProgressWindow* progress = nullptr;  // open while a search runs
  bool searchRunning = false;
};

SearchState& searchState();

// The dictionary searched, set once it is loaded; `fullDictionary` ranks it as the full one.
void setSearchEntries(const dictionary::EntryTable* table, bool fullDictionary = false);

// Empties the result rows, the count, the definition pane and the history of viewed words, as
// when the dictionary searched is changed (the entry numbers of the old one mean nothing then).
void clearSearch();

// The search box's text-change callback: the Search button is enabled while the box holds text,
// except during a search.
int textChanged(std::int32_t* textLength);
// The Search button's click action.
int runSearch();
// Enter in the search box: searches when the Search button would (the box holds text and no
// search runs).
int searchFromKeyboard();
// The matcher's result callback: results (kept as entry numbers; the result list asks for their
// rows' texts when it shows them) and the end.
void addResultRow(std::int32_t code, std::uint32_t length, const char16_t* text);
// The matcher's progress callback: moves the progress window's bar.
void showSearchProgress(int percent);
// The result list's selection callback: a row number, or negative for no row.
int selectResult(int row, LPCWSTR firstText);
// Previous and Next.
int historyBack();
int historyForward();
void recordHistory();

}  // namespace qvdict::search
