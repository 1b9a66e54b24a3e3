// The entry store on arbitrary file contents. Splitting never reads outside the file's units; it
// refuses a file exactly when the file holds fewer complete lines than the entry count. Once the
// missing lines are added, every entry is what the line rules make of the units (written here
// the plain way: a line starts after the dropped unit and ends before the next CR), and the
// search aids agree with the text: the folded copy, and the group bits from the unit after a
// "(" up to and including the next ")" of the same line. Read whole (as the full dictionary is),
// the file gives every line it ends, and is refused exactly when units follow its last line's end;
// its folded copy also reads kana either way.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ascii.h"
#include "dictionary/entry_store.h"
#include "dictionary/kana_fold.h"
#include "fuzz_support.h"

using namespace qvdict::dictionary;

namespace {

struct LineSpan {
  std::size_t start;
  std::size_t length;
};

// The lines the rules make of the units, at most `most`; `rest` receives where the unit after
// the last line's dropped unit is.
std::vector<LineSpan> plainLines(std::u16string_view units, std::size_t most = kEntryCount,
                                 std::size_t* rest = nullptr) {
  std::vector<LineSpan> lines;
  std::size_t pos = 0;  // the dropped unit
  if (rest != nullptr) *rest = 1;
  while (lines.size() < most) {
    std::size_t m = 1;
    while (pos + m < units.size() && units[pos + m] != u'\r') ++m;
    if (pos + m >= units.size()) break;
    lines.push_back({pos + 1, std::min<std::size_t>(m - 1, kMaxEntryLength)});
    pos += m + 1;
    if (rest != nullptr) *rest = pos + 1;
  }
  return lines;
}

bool hasEndBit(const EntryTable& table, std::size_t offset) {
  return ((table.bits[offset >> 6].end >> (offset & 63)) & 1) != 0;
}

void checkSearchAids(const EntryTable& table, int entry, std::u16string_view line) {
  const std::uint32_t start = table.start[entry];
  const std::u16string folded = table.kanaFolded ? foldKana(line) : std::u16string(line);
  bool inGroup = false;
  for (std::size_t p = 0; p < line.size(); ++p) {
    fuzzCheck(table.foldedText[start + p] == asciiLower(folded[p]),
              "the folded copy folds A-Z (and kana, read whole) and nothing else");
    fuzzCheck(isInGroup(table, start + static_cast<std::uint32_t>(p)) == inGroup,
              "group bits run from the unit after \"(\" to the next \")\" of the same line");
    fuzzCheck(isBorderAt(table, start + static_cast<std::uint32_t>(p)) == isBorderUnit(line[p]),
              "border bits mark the units that may border a word");
    fuzzCheck(!hasEndBit(table, start + p), "no unit of a line is marked as its end");
    if (line[p] == u'(')
      inGroup = true;
    else if (line[p] == u')')
      inGroup = false;
  }
  fuzzCheck(hasEndBit(table, start + line.size()), "each terminator is marked as an end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string units = unitsOfBytes(data, size);
  EntryTable table;
  const std::string problem =
      splitEntries(std::vector<char16_t>(units.begin(), units.end()), table);
  const std::size_t lineCount = plainLines(units).size();
  const bool complete = lineCount == kEntryCount;
  fuzzCheck(problem.empty() == complete && table.loaded == complete,
            "a file is refused exactly when it is short");

  // CR LF pairs up to the entry count (one more: with no unit before them the first CR is the
  // dropped unit of line 0).
  units += emptyLines(kEntryCount - lineCount + 1);
  const std::vector<LineSpan> lines = plainLines(units);
  fuzzCheck(splitEntries(std::vector<char16_t>(units.begin(), units.end()), table).empty() &&
                table.loaded,
            "a file with enough lines loads");
  for (int entry = 0; entry < kEntryCount; ++entry) {
    const std::u16string_view line =
        std::u16string_view(units).substr(lines[entry].start, lines[entry].length);
    fuzzCheck(entryView(table, entry) == line, "entry k is line k");
    fuzzCheck(entryText(table, entry)[line.size()] == u'\0', "every entry is terminated");
    checkSearchAids(table, entry, line);
  }
  fuzzCheck(copyEntry(table, 0) == entryView(table, 0), "copyEntry copies the entry");

  // Read whole: every line, refused when units follow the last line's end or none ends.
  const std::u16string raw = unitsOfBytes(data, size);
  std::size_t rest = 0;
  const std::vector<LineSpan> wholeLines = plainLines(raw, raw.size() + 1, &rest);
  EntryTable whole;
  const bool wholeLoads =
      splitEntries(std::vector<char16_t>(raw.begin(), raw.end()), whole, LineCount::Whole).empty();
  fuzzCheck(wholeLoads == (!wholeLines.empty() && rest >= raw.size()),
            "a whole file is refused exactly when it ends inside a line or holds none");
  if (wholeLoads) {
    fuzzCheck(whole.entryCount == static_cast<int>(wholeLines.size()), "every line is an entry");
    for (int entry = 0; entry < whole.entryCount; ++entry) {
      const std::u16string_view line =
          std::u16string_view(raw).substr(wholeLines[entry].start, wholeLines[entry].length);
      fuzzCheck(entryView(whole, entry) == line, "entry k is line k");
      checkSearchAids(whole, entry, line);
    }
  }
  return 0;
}
