// Kana folding: katakana to hiragana and the long-vowel mark to its vowel, unit for unit.
#include "dictionary/kana_fold.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace qvdict::dictionary {

namespace {

constexpr char16_t kFirstHiragana = u'ぁ';       // U+3041
constexpr char16_t kLastHiragana = u'\u3096';    // ゖ
constexpr char16_t kFirstKatakana = u'ァ';       // U+30A1
constexpr char16_t kLastPairedKatakana = u'ヴ';  // U+30F4, the last with a hiragana twin
constexpr char16_t kKatakanaOffset = kFirstKatakana - kFirstHiragana;
constexpr char16_t kLongVowelMark = u'ー';

// The vowel of each hiragana ぁ (U+3041) .. ゖ (U+3096) as a letter, '-' where there is none;
// a row of the syllabary a group.
constexpr std::string_view kHiraganaVowelLetters =
    "aaiiuueeoo"       // ぁあぃいぅうぇえぉお
    "aaiiuueeoo"       // かがきぎくぐけげこご
    "aaiiuueeoo"       // さざしじすずせぜそぞ
    "aaii-uueeoo"      // ただちぢっつづてでとど
    "aiueo"            // なにぬねの
    "aaaiiiuuueeeooo"  // はばぱひびぴふぶぷへべぺほぼぽ
    "aiueo"            // まみむめも
    "aauuoo"           // ゃやゅゆょよ
    "aiueo"            // らりるれろ
    "aaieo-uae";       // ゎわゐゑをんゔゕゖ

constexpr std::size_t kHiraganaCount = kLastHiragana - kFirstHiragana + 1;
static_assert(kHiraganaVowelLetters.size() == kHiraganaCount);

constexpr std::array<char16_t, kHiraganaCount> buildVowelTable() {
  std::array<char16_t, kHiraganaCount> vowels{};
  for (std::size_t i = 0; i < kHiraganaCount; ++i) {
    switch (kHiraganaVowelLetters[i]) {
      case 'a': vowels[i] = u'あ'; break;
      case 'i': vowels[i] = u'い'; break;
      case 'u': vowels[i] = u'う'; break;
      case 'e': vowels[i] = u'え'; break;
      case 'o': vowels[i] = u'お'; break;
      default: vowels[i] = 0; break;
    }
  }
  return vowels;
}

}  // namespace

char16_t hiraganaOf(char16_t unit) {
  if (unit >= kFirstKatakana && unit <= kLastPairedKatakana) {
    unit = static_cast<char16_t>(unit - kKatakanaOffset);
  } else if (unit == u'ヵ' || unit == u'ヶ') {
    return u'か';
  } else if (unit == u'ヽ' || unit == u'ヾ') {
    return static_cast<char16_t>(unit - kKatakanaOffset);
  }
  if (unit == u'\u3095' || unit == u'\u3096') return u'か';
  return unit;
}

char16_t vowelOf(char16_t hiragana) {
  static constexpr auto kVowels = buildVowelTable();
  if (hiragana < kFirstHiragana || hiragana > kLastHiragana) return 0;
  return kVowels[hiragana - kFirstHiragana];
}

void foldKanaInPlace(char16_t* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t unit = text[i];
    if (unit == kLongVowelMark) {
      const char16_t vowel = i > 0 ? vowelOf(text[i - 1]) : 0;
      if (vowel != 0) text[i] = vowel;
    } else {
      text[i] = hiraganaOf(unit);
    }
  }
}

std::u16string foldKana(std::u16string_view text) {
  std::u16string folded(text);
  foldKanaInPlace(folded.data(), folded.size());
  return folded;
}

std::u16string hyphensAsLongVowels(std::u16string_view text) {
  std::u16string result(text);
  for (std::size_t i = 1; i < result.size(); ++i) {
    if (result[i] != u'-' && result[i] != u'－') continue;
    const char16_t before = hiraganaOf(result[i - 1]);
    const bool afterKana =
        (before >= kFirstHiragana && before <= kLastHiragana) || result[i - 1] == kLongVowelMark;
    if (afterKana) result[i] = kLongVowelMark;
  }
  return result;
}

}  // namespace qvdict::dictionary
