// Conversions between Japanese kana and romaji, each driven by its own table.
//
// The two tables differ, so converting one way and back need not give the text started from.
// Every UTF-16 code unit counts as one character.
#pragma once

#include <string>
#include <string_view>

namespace qvdict::dictionary {

// Longest results: what the definition view and the search text buffers can hold.
inline constexpr std::size_t kRomajiResultMax = 99;
inline constexpr std::size_t kKanaResultMax = 255;

// Spells an entry's kana reading in romaji ("がっこう" -> "gakkou"). A character followed by a
// small ゃ/ゅ/ょ it has no pair spelling with is spelled, then the small kana on its own
// ("ぢゃ" -> "diya"); a long-vowel mark with nothing before it writes nothing. Characters outside
// the table pass through. The result is cut to kRomajiResultMax units.
std::u16string kanaToRomaji(std::u16string_view reading);

// Turns typed romaji into hiragana ("toukyou" -> "とうきょう"); what no romaji row converts
// passes through unchanged. Never longer than the input; cut to kKanaResultMax units.
std::u16string romajiToKana(std::u16string_view text);

}  // namespace qvdict::dictionary
