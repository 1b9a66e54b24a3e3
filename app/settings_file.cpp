/*
 * Reads and writes qvdict.settings in the folder that readOptions chose, as NAME=VALUE lines of
 * which only full-dictionary is known. readSettings starts from the defaults, reads at most 64 KiB
 * and parses it; writeSettings writes the settings text through replaceFile unless reading failed
 * in this run. fullDictionaryOverride takes the switch from the command line's words.
 */
#include "app/settings_file.h"

#include <cstdio>
#include <string_view>

#include "app/app_state.h"
#include "app/replace_file.h"
#include "common/utf8.h"
#include "platform/winapi.h"
#include "widgets/program_files.h"

namespace qvdict::app {

using namespace widgets;

namespace {

constexpr char16_t kSettingsName[] = u"qvdict.settings";
constexpr std::string_view kFullDictionaryName = "full-dictionary";
// Bytes past this are not read, so a longer file is parsed only up to the cut, a line split there
// as far as it goes.
constexpr DWORD kMaxSettingsBytes = 64 * 1024;

void settingsPath(WCHAR (&path)[kPathSize]) {
  folderFilePath(appState().OptionsFolder, kSettingsName, path);
}

}  // namespace

std::string settingsText(const ProgramSettings& settings) {
  // With fullDictionary on this gives "full-dictionary=1\n".
  return std::string(kFullDictionaryName) + "=" + (settings.fullDictionary ? "1" : "0") + "\n";
}

ProgramSettings parseSettings(std::string_view text, ProgramSettings defaults) {
  ProgramSettings settings = defaults;
  while (!text.empty()) {
    // Each pass takes one line; a last line with no newline is taken whole.
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // A line ending in CR LF loses its CR, so "full-dictionary=1\r" still reads as 1.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    // Lines without '=' or with another name are passed over; a later known line overrides an
    // earlier one, so "full-dictionary=1\nfull-dictionary=0" gives false.
    if (equals == std::string_view::npos || line.substr(0, equals) != kFullDictionaryName) continue;
    const std::string_view value = line.substr(equals + 1);
    // A value other than "1" or "0" leaves the setting as it was.
    if (value == "1") settings.fullDictionary = true;
    if (value == "0") settings.fullDictionary = false;
  }
  return settings;
}

void readSettings() {
  AppState& app = appState();
  // The default is on for an installed copy and off for a portable one.
  app.Settings = ProgramSettings{deviceRunsInstalled()};
  app.SettingsWritable = true;
  WCHAR path[kPathSize];
  settingsPath(path);
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD error = NO_ERROR;
  std::string text(kMaxSettingsBytes, '\0');
  DWORD read = 0;
  if (file == INVALID_HANDLE_VALUE) {
    error = failureCode();
    // A missing file leaves the defaults in place and the file writable.
    if (!unreadableFileExists(path, error)) return;
  } else {
    if (!ReadFile(file, text.data(), kMaxSettingsBytes, &read, nullptr)) error = failureCode();
    CloseHandle(file);
  }
  if (error != NO_ERROR) {
    // A file that is there but cannot be opened or read is never written over in this run.
    app.SettingsWritable = false;
    std::fprintf(stderr,
                 "qvdict: cannot read %s (%s); using the default settings and leaving it "
                 "as it is\n",
                 deviceHostPath(path).c_str(), reasonOf(error).c_str());
    return;
  }
  // Only the bytes read are parsed; an empty file gives the defaults.
  text.resize(read);
  app.Settings = parseSettings(text, app.Settings);
}

bool writeSettings() {
  const AppState& app = appState();
  // Nothing is written after a failed read, so the unreadable file stays as it was.
  if (!app.SettingsWritable) return false;
  const std::string text = settingsText(app.Settings);
  return replaceFile(app.OptionsFolder, kSettingsName, text.data(),
                     static_cast<DWORD>(text.size()));
}

std::optional<bool> fullDictionaryOverride(const char16_t* commandLine) {
  std::optional<bool> chosen;
  // A null command line counts as an empty one.
  std::u16string_view rest = commandLine == nullptr ? std::u16string_view() : commandLine;
  while (!rest.empty()) {
    // Words are split at single spaces, so two spaces give an empty word that matches nothing. The
    // last switch wins: "--full --classic" gives false, and neither gives an empty optional.
    const std::size_t blank = rest.find(u' ');
    const std::u16string_view word = rest.substr(0, blank);
    rest = blank == std::u16string_view::npos ? std::u16string_view() : rest.substr(blank + 1);
    if (word == u"--full") chosen = true;
    if (word == u"--classic") chosen = false;
  }
  return chosen;
}

}  // namespace qvdict::app
