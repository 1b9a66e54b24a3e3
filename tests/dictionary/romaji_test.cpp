#include "dictionary/romaji.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

using namespace qvdict::dictionary;

namespace {

struct ConversionCase {
  std::u16string_view input;
  std::u16string_view expected;
};

std::u16string repeated(std::u16string_view piece, std::size_t times) {
  std::u16string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(RomajiToKana, ConvertsTypedText) {
  const ConversionCase cases[] = {
      // Small tsu from a doubled letter.
      {u"kitte", u"きって"},
      {u"gakkou", u"がっこう"},
      {u"tte", u"tて"},        // position 0 never becomes small tsu
      {u"akk", u"あっk"},      // the last position is never tested
      {u"akkki", u"あっkき"},  // no small tsu right after a small tsu
      {u"a!!b", u"あっ!b"},    // any doubled character, not only letters
      // Longer romaji first.
      {u"toukyou", u"とうきょう"},
      {u"tokyo", u"ときょ"},
      {u"ltsu", u"っ"},  // ltsu before tsu
      {u"shinbun", u"しんぶん"},
      {u"shimbun", u"しmぶん"},  // m begins no romaji
      {u"matcha", u"まtちゃ"},
      // Order inside a length group.
      {u"konna", u"こんあ"},  // nn before na
      {u"konnna", u"こんな"},
      {u"konnichiwa", u"こんいちわ"},
      {u"xna", u"んあ"},  // xn before na
      // Two kana, katakana rows.
      {u"fa", u"ふぁ"},
      {u"ye", u"いぇ"},
      {u"vu", u"ヴ"},
      {u"vya", u"ヴゃ"},
      {u"lka", u"ヵ"},
      // Case is compared as typed.
      {u"WI", u"ゐ"},
      {u"wi", u"うぃ"},
      {u"WE", u"ゑ"},
      {u"we", u"うぇ"},
      {u"Tokyo", u"Tおきょ"},
      {u"KA", u"KA"},
      // Everything else passes through.
      {u"n'", u"ん"},
      {u"ni-hon", u"に-ほん"},
      {u"漢字desu", u"漢字です"},
      {u"", u""},
  };
  for (const ConversionCase& c : cases) {
    EXPECT_EQ(romajiToKana(c.input), c.expected)
        << "input: " << testing::PrintToString(std::u16string(c.input));
  }
}

TEST(RomajiToKana, CutsTheResultAt255Units) {
  EXPECT_EQ(romajiToKana(repeated(u"a", 300)), repeated(u"あ", kKanaResultMax));
  // 400 letters give 200 kana: the cut applies to the result, not the input.
  EXPECT_EQ(romajiToKana(repeated(u"ka", 200)), repeated(u"か", 200));
}

TEST(RomajiToKana, HandlesLongAndUnusualInput) {
  const std::u16string noise = repeated(std::u16string(u"\0\xD800zz", 4), 2500);
  const std::u16string kana = romajiToKana(noise);
  ASSERT_EQ(kana.size(), kKanaResultMax);
  // NUL and a lone surrogate pass through; the first z of each pair becomes a small tsu.
  EXPECT_EQ(kana.substr(0, 8), std::u16string(u"\0\xD800っz\0\xD800っz", 8));
}

TEST(KanaToRomaji, SpellsReadings) {
  const ConversionCase cases[] = {
      // Small tsu doubles the next syllable found in the table.
      {u"がっこう", u"gakkou"},
      {u"ちょっと", u"chotto"},
      {u"っち", u"cchi"},
      {u"っきゃ", u"kkya"},
      {u"ロッテ", u"rotte"},
      {u"あっ、そう", u"a、ssou"},  // the flag survives a character outside the table
      {u"っ漢か", u"漢kka"},
      {u"あっ", u"a"},     // a trailing small tsu writes nothing
      {u"繭き", u"繭ki"},  // an ideograph whose code equals a pair row's stays itself
      // Pair rows for each of ゃ, ゅ, ょ.
      {u"きょう", u"kyou"},
      {u"じゃない", u"janai"},
      {u"しゅ", u"shu"},
      {u"ぴょん", u"pyon"},
      // No pair row: the small kana is spelled on its own.
      {u"ぢゃ", u"diya"},
      {u"っぢゃ", u"ddiya"},
      {u"キゃ", u"kiya"},  // katakana followed by a hiragana small ゃ
      {u"漢ゅ", u"漢yu"},
      {u"ゃあ", u"a"},  // a small ゃ after no character is dropped
      // ん needs no separator.
      {u"しんぶん", u"shinbun"},
      {u"おんな", u"onna"},
      {u"かんい", u"kani"},
      // Katakana, long-vowel mark.
      {u"ラーメン", u"raamen"},
      {u"コーヒー", u"koohii"},
      {u"キャベツ", u"kiyabetsu"},  // katakana small ャ is no pair mark
      {u"ヴァイオリン", u"vuaiorin"},
      {u"きゃー", u"kyaa"},
      {u"漢ー", u"漢漢"},
      {u"ーあ", u"a"},  // nothing written yet: the mark writes nothing
      // Ends of the code ranges.
      {u"ぁゔァヴヵヺ", u"avuavukavo"},
      {u"\u3040\u3095\u30A0\u30FB", u"\u3040\u3095\u30A0\u30FB"},
      {u"漢字", u"漢字"},
      {u"", u""},
  };
  for (const ConversionCase& c : cases) {
    EXPECT_EQ(kanaToRomaji(c.input), c.expected)
        << "input: " << testing::PrintToString(std::u16string(c.input));
  }
}

TEST(KanaToRomaji, CutsTheResultAt99Units) {
  EXPECT_EQ(kanaToRomaji(repeated(u"か", 60)), repeated(u"ka", 60).substr(0, kRomajiResultMax));
  EXPECT_EQ(kanaToRomaji(repeated(u"しゃ", 10000)).size(), kRomajiResultMax);
}

}  // namespace
