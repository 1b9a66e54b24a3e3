/*
 * Loads a dictionary into its table in the application state, then points the definition pane, the
 * search and the Options check mark at it. Start-up goes through loadChosenDictionaryOrExit, which
 * falls back from the full dictionary to the common-word one and ends the run when that one fails
 * too. The menu command goes through toggleFullDictionary, which changes nothing when the other
 * dictionary fails to load. A table once loaded stays loaded, so switching back needs no second
 * load.
 */
#include "app/dictionary_choice.h"

#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "app/main_controls.h"
#include "app/program_resources.h"
#include "app/settings_file.h"
#include "common/utf8.h"
#include "definition/definition_view.h"
#include "dictionary/table_index.h"
#include "search/search_command.h"
#include "widgets/message_box.h"
#include "widgets/program_files.h"

namespace qvdict::app {

using namespace widgets;

namespace {

// Loads the chosen dictionary unless it is loaded; the problem, or an empty text.
std::string ensureLoaded(bool full) {
  AppState& app = appState();
  dictionary::EntryTable& table = full ? app.FullEntries : app.Dictionary;
  // A table loaded earlier in the run is reused; the empty problem text means it is ready.
  if (table.loaded) return {};
  WCHAR path[kPathSize];
  programFilePath(full ? u"edict-full.qvd" : u"edict.qvd", path);
  const std::string host = deviceHostPath(path);
  return full ? dictionary::loadFullDictionary(host, table)
              : dictionary::loadDictionary(host, table);
}

void showFrom(bool full) {
  AppState& app = appState();
  app.FullDictionary = full;
  const dictionary::EntryTable& table = full ? app.FullEntries : app.Dictionary;
  // Both tables live in the application state for the whole run, so these pointers stay good.
  definition::setDefinitionEntries(&table, full);
  search::setSearchEntries(&table, full);
  setOptionCheck(kFullDictionaryCommand, full);
}

void reportProblem(HWND mainWindow, const std::string& problem) {
  std::fprintf(stderr, "qvdict: %s\n", problem.c_str());
  showMessageBox(mainWindow, fromUtf8(problem).c_str(), kMessageBoxOk);
}

}  // namespace

void loadChosenDictionaryOrExit(HWND mainWindow) {
  bool full = appState().FullDictionary;
  if (full) {
    if (const std::string problem = ensureLoaded(true); !problem.empty()) {
      reportProblem(mainWindow, problem + " The common-word dictionary is used instead.");
      full = false;
    }
  }
  if (!full) {
    if (const std::string problem = ensureLoaded(false); !problem.empty()) {
      // A run that ends while the message waits for its answer has failed all the same.
      deviceSetEndOfInputCode(1);
      reportProblem(mainWindow, problem);
      ExitProcess(1);
    }
  }
  showFrom(full);
}

void toggleFullDictionary(HWND mainWindow) {
  AppState& app = appState();
  const bool full = !app.FullDictionary;
  if (const std::string problem = ensureLoaded(full); !problem.empty()) {
    reportProblem(mainWindow, problem);
    // The check mark is put back to the dictionary still in use.
    setOptionCheck(kFullDictionaryCommand, app.FullDictionary);
    return;
  }
  showFrom(full);
  search::clearSearch();
  // The choice is saved only after a switch succeeds, so a failed load never becomes the next
  // start's dictionary.
  app.Settings.fullDictionary = full;
  writeSettings();
}

}  // namespace qvdict::app
