// Which dictionary the program searches: the handheld's 19974 common words ("edict.qvd") or the
// full dictionary ("edict-full.qvd", Options > Full Dictionary). Each is loaded when first needed
// and kept; the search and the definition pane are pointed at the one chosen.
#pragma once

#include "platform/winapi.h"

namespace qvdict::app {

// Loads the dictionary of appState().FullDictionary and shows from it. A handheld dictionary that
// cannot be loaded ends the program (its message, code 1); a full one that cannot be loaded is
// reported and the handheld one is used in its place. Called in the main window's creation.
void loadChosenDictionaryOrExit(HWND mainWindow);

// Options > Full Dictionary: switches to the other dictionary (when it loads; otherwise its
// problem is shown and nothing changes), clears the results, the pane and the history as a new
// search does, and remembers the choice in the settings file.
void toggleFullDictionary(HWND mainWindow);

}  // namespace qvdict::app
