/*
 * Tests kana folding. `foldKana` rewrites katakana as hiragana and a long mark as the vowel of the
 * kana before it, always unit for unit. `hiraganaOf` and `vowelOf` are checked over the whole
 * katakana run. Romaji taken through `romajiToKana` and `hyphensAsLongVowels` must fold to the
 * same text as the katakana spelling. `hyphensAsLongVowels` alone must turn hyphens into long
 * marks only after kana.
 */
#include "dictionary/kana_fold.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/utf8.h"
#include "dictionary/romaji.h"

using namespace qvdict::dictionary;

namespace {

struct FoldCase {
  std::u16string_view input;
  std::u16string_view expected;
};

TEST(KanaFold, ReadsKatakanaAsHiraganaAndTheLongMarkAsItsVowel) {
  const FoldCase cases[] = {
      {u"スシ", u"すし"},
      {u"コーヒー", u"こおひい"},
      {u"こーひー", u"こおひい"},
      {u"ラーメン", u"らあめん"},
      {u"コンピューター", u"こんぴゅうたあ"},  // after a small kana: its vowel
      {u"ヴァイオリン", u"ゔぁいおりん"},
      {u"一ヶ月", u"一か月"},
      {u"一ヵ所", u"一か所"},
      {u"ヽヾ", u"ゝゞ"},
      {u"アーー", u"あああ"},  // a mark after a mark repeats the vowel
      {u"ンー", u"んー"},      // ん and っ have no vowel
      {u"ッー", u"っー"},
      {u"ーあ", u"ーあ"},  // nothing before
      {u"漢ー", u"漢ー"},  // not kana before
      {u"aー", u"aー"},
      {u"ヷヸヹヺ・", u"ヷヸヹヺ・"},  // no hiragana twin
      {u"water (n) 水", u"water (n) 水"},
      {u"", u""},
  };
  for (const FoldCase& c : cases) {
    const std::u16string folded = foldKana(c.input);
    EXPECT_EQ(folded, c.expected) << toUtf8(c.input) << " -> " << toUtf8(folded);
    // Folding never changes the length, so an offset into a folded line is also an offset into the
    // original line.
    EXPECT_EQ(folded.size(), c.input.size());
  }
}

TEST(KanaFold, FoldsEveryKatakanaWithATwinOntoIt) {
  for (char16_t katakana = u'ァ'; katakana <= u'ヴ'; ++katakana) {
    const char16_t hiragana = hiraganaOf(katakana);
    // Each katakana from ァ to ヴ has its hiragana twin exactly 0x60 units below it.
    EXPECT_EQ(hiragana, katakana - 0x60);
    EXPECT_EQ(hiraganaOf(hiragana), hiragana);  // hiragana stays
    const char16_t vowel = vowelOf(hiragana);   // none for ン and ッ: the mark stays
    // A long mark after the katakana folds to the twin's vowel; where `vowelOf` gives 0, as for ン
    // and ッ, the mark is kept.
    EXPECT_EQ(foldKana(std::u16string(1, katakana) + u"ー").back(), vowel != 0 ? vowel : u'ー');
  }
}

TEST(KanaFold, ReadsRomajiLongVowelsAsTheKatakanaWordsSpelling) {
  const FoldCase cases[] = {
      {u"koohii", u"コーヒー"},
      {u"ko-hi-", u"コーヒー"},
      {u"konpyuuta", u"コンピュータ"},
      {u"konpyu-ta-", u"コンピューター"},
      {u"intaanetto", u"インターネット"},
      {u"ra-men", u"ラーメン"},
      {u"sushi", u"スシ"},
  };
  for (const FoldCase& c : cases) {
    // The order matters: hyphens are turned into long marks only after romaji has become kana,
    // since they count only after kana, and the result is then folded.
    const std::u16string query = foldKana(hyphensAsLongVowels(romajiToKana(c.input)));
    EXPECT_EQ(query, foldKana(c.expected)) << toUtf8(c.input) << " -> " << toUtf8(query);
  }
}

// The cases show that both the ASCII hyphen and the full-width one become "ー" after kana, and that
// a hyphen after kanji, after ASCII or at the start stays as it is.
TEST(KanaFold, TurnsOnlyHyphensAfterKanaIntoLongMarks) {
  const FoldCase cases[] = {
      {u"こ-ひ-", u"こーひー"}, {u"コ－ヒ－", u"コーヒー"}, {u"に-ほん", u"にーほん"},
      {u"e-mail", u"e-mail"},   {u"-あ", u"-あ"},           {u"あ--", u"あーー"},
      {u"漢-", u"漢-"},
  };
  for (const FoldCase& c : cases)
    EXPECT_EQ(hyphensAsLongVowels(c.input), c.expected) << toUtf8(c.input);
}

}  // namespace
