// The program's own settings, kept in "qvdict.settings" beside the options file (whose 20 bytes
// hold only what they always held): lines of NAME=VALUE. Today one setting, the Full Dictionary
// switch. A missing file gives the defaults: on in an installed copy, off in a portable one. A
// file that is there but cannot be read gives the defaults too, is reported on standard error and
// is never written over in that run.
#pragma once

#include <optional>
#include <string>

namespace qvdict::app {

struct ProgramSettings {
  bool fullDictionary = false;
};

// The settings text, and the settings read back from one (unknown lines are passed over).
std::string settingsText(const ProgramSettings& settings);
ProgramSettings parseSettings(std::string_view text, ProgramSettings defaults);

// Reads the settings file of the options folder (after readOptions chose it) into
// appState().Settings.
void readSettings();

// Writes appState().Settings to the settings file (a new file renamed into place); false, with a
// line on standard error, when it cannot be done.
bool writeSettings();

// The Full Dictionary switch of the command line ("--full" or "--classic" in it), if any.
std::optional<bool> fullDictionaryOverride(const char16_t* commandLine);

}  // namespace qvdict::app
