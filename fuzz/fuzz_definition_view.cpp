// The definition pane painting an arbitrary entry line on the headless device, with readings in
// kana or in romaji (the first byte), into a memory bitmap the pane's size. The paint frees every
// GDI object it makes and leaves the shown headword and pronunciation terminated inside their
// buffers. The line is entry 0 of a dictionary whose other lines are empty; a CR in it ends it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "definition/definition_view.h"
#include "dictionary/entry_store.h"
#include "fuzz_support.h"
#include "platform/device/device.h"

namespace {

constexpr int kPaneWidth = 224;
constexpr int kPaneHeight = 127;

bool terminatedInside(const WCHAR* buffer) { return std::find(buffer, buffer + kShownTextSize, u'\0') != buffer + kShownTextSize; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  deviceSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  showRomaji = data[0] & 1;
  const std::u16string line = unitsOfBytes(data + 1, size - 1);
  std::vector<char16_t> units{u'\ufeff'};
  units.insert(units.end(), line.begin(), line.end());
  for (int k = 0; k < kEntryCount; ++k) units.insert(units.end(), {u'\r', u'\n'});
  EntryTable table;
  fuzzCheck(splitEntries(std::move(units), table).empty(), "the dictionary loads");

  static Canvas canvas(kPaneWidth, kPaneHeight);
  PatBlt(canvas.dc, 0, 0, kPaneWidth, kPaneHeight, WHITENESS);
  setDefinitionEntries(&table);
  SelectedEntry = 0;
  std::fill(ShownHeadword, ShownHeadword + kShownTextSize, u'x');
  std::fill(ShownPronunciation, ShownPronunciation + kShownTextSize, u'x');
  const int objectsBefore = deviceLiveGdiObjects();
  paintDefinition(canvas.dc, 1);
  fuzzCheck(deviceLiveGdiObjects() == objectsBefore, "a paint frees every GDI object it makes");
  fuzzCheck(terminatedInside(ShownHeadword) && terminatedInside(ShownPronunciation),
            "the shown texts are terminated inside their buffers");
  setDefinitionEntries(nullptr);
  return 0;
}
