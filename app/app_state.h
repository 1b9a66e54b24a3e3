// The application's state, in one record reached through appState(): the process's handles, the
// options record, the dictionary and the shell's activation record. The main window's own handle is
// the widget library's (widgets/widgets_state.h); the search and the definition pane keep theirs in
// their own records (search/search_command.h, definition/definition_view.h).
#pragma once

#include <string>

#include "app/options_file.h"
#include "app/settings_file.h"
#include "dictionary/entry_store.h"
#include "platform/winapi.h"

namespace qvdict::app {

struct AppState {
  HINSTANCE ProgramInstance = nullptr;
  HWND MenuBar = nullptr;              // none when the shell could not make it
  HMODULE ResourceModule = nullptr;    // "ag.dll"
  OptionsRecord Options{};             // zero until readOptions
  std::u16string OptionsFolder;        // where "qvdict.opt" is kept, ending in "\"; readOptions
  bool OptionsFileKept = false;        // found but unreadable: never written over in this run
  DWORD OptionsSaveError = 0;          // why the last save failed (reported), 0 after a good one
  ProgramSettings Settings;            // readSettings; what the next start begins with
  bool SettingsWritable = true;        // false when the settings file is there but unreadable
  bool FullDictionary = false;         // this run searches the full dictionary
  dictionary::EntryTable Dictionary;   // "edict.qvd", loaded when first searched
  dictionary::EntryTable FullEntries;  // "edict-full.qvd", loaded when first searched
  SHACTIVATEINFO activateInfo{};       // the shell's record of the main window's activation
};

AppState& appState();

}  // namespace qvdict::app
