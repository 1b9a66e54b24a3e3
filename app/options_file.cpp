#include "app/options_file.h"

#include <bit>
#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "app/replace_file.h"
#include "app/stale_options_files.h"
#include "platform/winapi.h"
#include "widgets/program_files.h"
#include "widgets/widgets_state.h"

namespace qvdict::app {

using namespace widgets;

static_assert(std::endian::native == std::endian::little,
              "the file's slots are written as they lie in memory");
static_assert(sizeof(OptionsRecord) == 20);

namespace {

// The chosen folder; the program's folder until readOptions has chosen.
const std::u16string& optionsFolder() {
  const std::u16string& chosen = appState().OptionsFolder;
  return chosen.empty() ? widgetsState().installDirectory : chosen;
}

void optionsPath(WCHAR (&path)[kPathSize]) { folderFilePath(optionsFolder(), u"qvdict.opt", path); }

// Whether a new file can be made in `folder`: one is made and removed again.
bool acceptsNewFiles(const std::u16string& folder) {
  WCHAR path[kPathSize];
  HANDLE file = createTemporaryFile(folder, u"qvdict.opt", path);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  DeleteFileW(path);
  return true;
}

// The user's own folder for the options: the application data folder's "qvdict\", made when
// missing; empty when it cannot be had.
std::u16string userOptionsFolder() {
  WCHAR data[kPathSize];
  if (!SHGetSpecialFolderPathW(nullptr, data, CSIDL_APPDATA, TRUE)) return {};
  std::u16string folder = std::u16string(data) + u"\\qvdict";
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return {};
  return folder + u"\\";
}

// Starts with the defaults and keeps the file found as it is, saying so.
void keepUnreadableFile(LPCWSTR path, DWORD error) {
  AppState& app = appState();
  app.Options = {};
  app.OptionsFileKept = true;
  std::fprintf(stderr,
               "qvdict: cannot read the options file %s (%s); starting with the default options, "
               "and the file is left as it is\n",
               deviceHostPath(path).c_str(), reasonOf(error).c_str());
}

// How a failed save is told: always (the Exit command's save, which loses what was changed), or
// once for a reason until a save succeeds (the saves the program makes on its own: a start on a
// read-only file system says so once, not at every write of its start).
enum class SaveReport { Always, OncePerReason };

// The record written whole to a new file, which then takes the options file's name in one step:
// the old file stays until the new one is complete on the disk, and a symbolic link named
// "qvdict.opt" is replaced, never written through. A new file that cannot take the name is
// removed again. A failure is written to standard error, one line naming the file and the
// reason; the record in memory stays as it is.
bool saveOptions(SaveReport report) {
  AppState& app = appState();
  if (app.OptionsFileKept) return false;
  WCHAR path[kPathSize];
  optionsPath(path);
  const DWORD error = replaceFile(optionsFolder(), u"qvdict.opt", &app.Options, sizeof app.Options);
  if (error == NO_ERROR) {
    app.OptionsSaveError = NO_ERROR;
    return true;
  }
  if (report == SaveReport::Always || error != app.OptionsSaveError) {
    std::fprintf(stderr, "qvdict: cannot save the options file %s: %s\n",
                 deviceHostPath(path).c_str(), reasonOf(error).c_str());
  }
  app.OptionsSaveError = error;
  return false;
}

std::u16string chooseOptionsFolder() {
  const std::u16string& programFolder = widgetsState().installDirectory;
  if (!deviceRunsInstalled() && acceptsNewFiles(programFolder)) return programFolder;
  std::u16string folder = userOptionsFolder();
  return folder.empty() ? programFolder : folder;
}

}  // namespace

void readOptions() {
  AppState& app = appState();
  app.OptionsFileKept = false;
  app.OptionsSaveError = NO_ERROR;
  app.OptionsFolder = chooseOptionsFolder();
  removeStaleOptionsFiles(deviceHostPath(optionsFolder().c_str()));
  OptionsRecord& Options = app.Options;
  WCHAR path[kPathSize];
  optionsPath(path);
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = failureCode();
    if (unreadableFileExists(path, error)) {
      keepUnreadableFile(path, error);
      return;
    }
    resetOptions();
    saveOptions(SaveReport::OncePerReason);
    return;
  }
  // A short file fills what it has; the other slots keep their values.
  DWORD read = 0;
  const bool readable = ReadFile(file, &Options, sizeof Options, &read, nullptr);
  const DWORD error = readable ? NO_ERROR : failureCode();
  CloseHandle(file);
  if (!readable) keepUnreadableFile(path, error);
}

bool writeOptions() { return saveOptions(SaveReport::Always); }

void setOption(int slot, std::int32_t value) {
  if (slot < 0 || slot >= kOptionSlots) return;
  appState().Options.slots[slot] = value;
  saveOptions(SaveReport::OncePerReason);
}

std::int32_t getOption(int slot) {
  return slot >= 0 && slot < kOptionSlots ? appState().Options.slots[slot] : 0;
}

void resetOptions() {
  for (int slot = 0; slot < kOptionSlots; ++slot) setOption(slot, 0);
  saveOptions(SaveReport::OncePerReason);
}

std::int32_t toggleShowRomajiOption() {
  OptionsRecord& Options = appState().Options;
  Options.slots[kShowRomajiSlot] = Options.slots[kShowRomajiSlot] == 0 ? 1 : 0;
  return Options.slots[kShowRomajiSlot];
}

}  // namespace qvdict::app
