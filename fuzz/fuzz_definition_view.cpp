// The definition pane painting an arbitrary entry line on the headless device, with readings in
// kana or in romaji (the first byte), into a memory bitmap the pane's size. Choosing the entry
// leaves the shown headword and pronunciation within their limit, and the paint frees every GDI
// object it makes. The line is entry 0 of a dictionary whose other lines are empty; a CR in it
// ends it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "definition/definition_view.h"
#include "definition/entry_layout.h"
#include "dictionary/entry_store.h"
#include "fuzz_support.h"
#include "platform/device/device.h"

using namespace qvdict::definition;
using namespace qvdict::dictionary;

namespace {

constexpr int kPaneWidth = 224;
constexpr int kPaneHeight = 127;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  deviceSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  DefinitionState& state = definitionState();
  state.showRomaji = data[0] & 1;
  const std::u16string line = unitsOfBytes(data + 1, size - 1);
  const std::u16string file = u"\ufeff" + line + std::u16string(emptyLines(kEntryCount));
  EntryTable table;
  fuzzCheck(splitEntries(std::vector<char16_t>(file.begin(), file.end()), table).empty(),
            "the dictionary loads");

  static Canvas canvas(kPaneWidth, kPaneHeight);
  PatBlt(canvas.dc, 0, 0, kPaneWidth, kPaneHeight, WHITENESS);
  setDefinitionEntries(&table);
  showEntry(0);
  fuzzCheck(state.ShownHeadword.size() <= kMaxShownText &&
                state.ShownPronunciation.size() <= kMaxShownText,
            "the shown texts keep within their limit");
  const int objectsBefore = deviceLiveGdiObjects();
  paintDefinition(canvas.dc, 1);
  fuzzCheck(deviceLiveGdiObjects() == objectsBefore, "a paint frees every GDI object it makes");
  setDefinitionEntries(nullptr);
  return 0;
}
