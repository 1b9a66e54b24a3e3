#include "app/options_file.h"

#include <bit>

#include "app/app_state.h"
#include "platform/winapi.h"
#include "widgets/program_files.h"
#include "widgets/widgets_state.h"

namespace qvdict::app {

using namespace widgets;

static_assert(std::endian::native == std::endian::little,
              "the file's slots are written as they lie in memory");
static_assert(sizeof(OptionsRecord) == 20);

namespace {

constexpr int kTemporaryNameTries = 100;

// The chosen folder; the program's folder until readOptions has chosen.
const std::u16string& optionsFolder() {
  const std::u16string& chosen = appState().OptionsFolder;
  return chosen.empty() ? widgetsState().installDirectory : chosen;
}

void optionsPath(WCHAR (&path)[kPathSize]) { folderFilePath(optionsFolder(), u"qvdict.opt", path); }

// A new file in `folder`, made for one write (CREATE_NEW: no file or link of that name is ever
// opened); its path goes to `path`.
HANDLE createTemporaryFile(const std::u16string& folder, WCHAR (&path)[kPathSize]) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    WCHAR name[kPathSize];
    wsprintfW(name, u"qvdict.opt.%u-%d.tmp", GetCurrentProcessId(), attempt);
    folderFilePath(folder, name, path);
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Whether a new file can be made in `folder`: one is made and removed again.
bool acceptsNewFiles(const std::u16string& folder) {
  WCHAR path[kPathSize];
  HANDLE file = createTemporaryFile(folder, path);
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

std::u16string chooseOptionsFolder() {
  const std::u16string& programFolder = widgetsState().installDirectory;
  if (!deviceRunsInstalled() && acceptsNewFiles(programFolder)) return programFolder;
  std::u16string folder = userOptionsFolder();
  return folder.empty() ? programFolder : folder;
}

}  // namespace

void readOptions() {
  appState().OptionsFolder = chooseOptionsFolder();
  OptionsRecord& Options = appState().Options;
  WCHAR path[kPathSize];
  optionsPath(path);
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    resetOptions();
    writeOptions();
    return;
  }
  // A short file fills what it has; the other slots keep their values.
  DWORD read = 0;
  ReadFile(file, &Options, sizeof Options, &read, nullptr);
  CloseHandle(file);
}

// The record is written whole to a new file, which then takes the options file's name in one
// step: the old file stays until the new one is complete on the disk, and a symbolic link named
// "qvdict.opt" is replaced, never written through. A new file that cannot take the name is
// removed again.
bool writeOptions() {
  const OptionsRecord& Options = appState().Options;
  WCHAR path[kPathSize];
  WCHAR temporary[kPathSize];
  optionsPath(path);
  HANDLE file = createTemporaryFile(optionsFolder(), temporary);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool complete = WriteFile(file, &Options, sizeof Options, &written, nullptr) &&
                        written == sizeof Options && FlushFileBuffers(file);
  CloseHandle(file);
  if (!complete ||
      !MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary);
    return false;
  }
  return true;
}

void setOption(int slot, std::int32_t value) {
  if (slot < 0 || slot >= kOptionSlots) return;
  appState().Options.slots[slot] = value;
  writeOptions();
}

std::int32_t getOption(int slot) {
  return slot >= 0 && slot < kOptionSlots ? appState().Options.slots[slot] : 0;
}

void resetOptions() {
  for (int slot = 0; slot < kOptionSlots; ++slot) setOption(slot, 0);
  writeOptions();
}

std::int32_t toggleShowRomajiOption() {
  OptionsRecord& Options = appState().Options;
  Options.slots[kShowRomajiSlot] = Options.slots[kShowRomajiSlot] == 0 ? 1 : 0;
  return Options.slots[kShowRomajiSlot];
}

}  // namespace qvdict::app
