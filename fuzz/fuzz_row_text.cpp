// The texts of a result row made from an arbitrary entry line (UTF-16LE units): the headword is
// the front of the line, the gloss summary holds at most 100 units, and trimming gives a part of
// the text with no blank at either end.
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/row_text.h"
#include "fuzz_support.h"

using namespace qvdict::dictionary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string units = unitsOfBytes(data, size);
  const std::u16string_view line = units;

  const std::u16string_view headword = rowHeadword(line);
  fuzzCheck(headword.data() == line.data() && headword.size() <= line.size(),
            "the headword is the line's front");

  fuzzCheck(glossSummary(line).size() <= kMaxSummaryLength,
            "a gloss summary holds at most 100 units");

  const std::u16string_view trimmed = trimBlanks(line);
  if (trimmed.empty()) {
    fuzzCheck(line.find_first_not_of(u' ') == std::u16string_view::npos,
              "only blanks trim to nothing");
  } else {
    fuzzCheck(trimmed.data() >= line.data() &&
                  trimmed.data() + trimmed.size() <= line.data() + line.size(),
              "trimming gives a part of the text");
    fuzzCheck(trimmed.front() != u' ' && trimmed.back() != u' ', "no blank at either end");
  }
  return 0;
}
