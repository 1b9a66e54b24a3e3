// The romaji and kana conversions on arbitrary text, each way and each fed the other's result:
// results stay within their bounds (romaji 99 units, kana 255 units and never longer than the
// typed text). The first byte picks how the rest becomes text: ASCII bytes (typed romaji), one
// byte a unit from U+3040 on (hiragana, katakana and what follows), or UTF-16LE units.
#include <cstdint>
#include <string>

#include "dictionary/romaji.h"
#include "fuzz_support.h"

using namespace qvdict::dictionary;

namespace {

std::u16string textOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const std::uint8_t mode = data[0] % 3;
  ++data;
  --size;
  if (mode == 2) return unitsOfBytes(data, size);
  std::u16string text(size, u'\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = mode == 0 ? data[i] : 0x3040 + data[i];
  return text;
}

void checkRomaji(std::u16string_view kana) {
  fuzzCheck(kanaToRomaji(kana).size() <= kRomajiResultMax, "romaji results hold at most 99 units");
}

void checkKana(std::u16string_view typed) {
  const std::u16string kana = romajiToKana(typed);
  fuzzCheck(kana.size() <= kKanaResultMax, "kana results hold at most 255 units");
  fuzzCheck(kana.size() <= typed.size(), "kana results are never longer than the typed text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = textOf(data, size);
  checkRomaji(text);
  checkKana(text);
  checkKana(kanaToRomaji(text));
  checkRomaji(romajiToKana(text));
  return 0;
}
