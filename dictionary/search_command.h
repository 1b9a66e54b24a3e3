// The search command: the glue between the main window's controls and the matcher. The Search
// button runs a search with a progress window and fills the result list and the count label; a
// tapped row shows its entry in the definition pane and joins the history that Previous and
// Next walk.
#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/entry_store.h"
#include "platform/winapi.h"

struct SearchComboBox;
struct PushButton;
struct PicButton;
struct Label;
struct ResultListView;
struct FrameWindow;

// The controls the command works with; the main window fills them in as it creates them.
struct SearchControls {
  HWND mainWindow = nullptr;
  SearchComboBox* searchBox = nullptr;
  PushButton* searchButton = nullptr;
  Label* countLabel = nullptr;
  ResultListView* resultList = nullptr;
  PicButton* previousButton = nullptr;
  PicButton* nextButton = nullptr;
  FrameWindow* definitionPane = nullptr;
  // Greys (false) or enables (true) Copy Word and Copy Pronunciation; may be absent.
  void (*setCopyItemsEnabled)(bool enabled) = nullptr;
};
extern SearchControls searchControls;

// Search options, off at every start.
extern bool matchCase;
extern bool matchWholeWord;
extern bool romajiSearch;

// The entries of the current rows, in row order.
extern std::vector<std::int32_t> ResultList;

// The entries viewed, in the order they were recorded, and the cursor Previous and Next move.
struct History {
  std::vector<std::int32_t> entries;
  std::int32_t cursor = 0;
};
extern History history;

// The dictionary searched; set once it is loaded.
void setSearchEntries(const EntryTable* table);

// The search box's text-change callback: the Search button is enabled while the box holds text,
// except during a search.
int textChanged(std::int32_t* textLength);
// The Search button's click action.
int runSearch();
// Enter in the search box: searches when the Search button would (the box holds text and no
// search runs).
int searchFromKeyboard();
// The matcher's report callback: progress, result rows and the end.
void addResultRow(std::int32_t code, std::uint32_t length, const char16_t* text);
// The result list's selection callback: a row number, or negative for no row.
int selectResult(int row, LPCWSTR firstText);
// Previous and Next.
int historyBack();
int historyForward();
void recordHistory();
