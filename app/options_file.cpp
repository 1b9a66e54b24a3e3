#include "app/options_file.h"

#include <bit>

#include "platform/winapi.h"
#include "widgets/program_files.h"

OptionsRecord Options;

static_assert(std::endian::native == std::endian::little, "the file's slots are written as they lie in memory");
static_assert(sizeof(OptionsRecord) == 20);

namespace {

void optionsPath(WCHAR (&path)[kPathSize]) { programFilePath(u"qvdict.opt", path); }

}  // namespace

void readOptions() {
  WCHAR path[kPathSize];
  optionsPath(path);
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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

bool writeOptions() {
  WCHAR path[kPathSize];
  optionsPath(path);
  HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, &Options, sizeof Options, &written, nullptr);
  CloseHandle(file);
  return true;
}

void setOption(int slot, std::int32_t value) {
  if (slot < 0 || slot >= kOptionSlots) return;
  Options.slots[slot] = value;
  writeOptions();
}

std::int32_t getOption(int slot) { return slot >= 0 && slot < kOptionSlots ? Options.slots[slot] : 0; }

void resetOptions() {
  for (int slot = 0; slot < kOptionSlots; ++slot) setOption(slot, 0);
  writeOptions();
}

std::int32_t toggleShowRomajiOption() {
  Options.slots[kShowRomajiSlot] = Options.slots[kShowRomajiSlot] == 0 ? 1 : 0;
  return Options.slots[kShowRomajiSlot];
}
