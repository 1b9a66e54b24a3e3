// Kana either way: katakana read as hiragana, and a long-vowel mark read as the vowel it
// lengthens, so that スシ meets すし and コーヒー meets こおひい.
//
// Each function gives one unit out for one unit in, so that offsets into a folded text are
// offsets into the text it was folded from.
#pragma once

#include <string>
#include <string_view>

namespace qvdict::dictionary {

// The hiragana a katakana unit is read as: ァ..ヴ to ぁ..ゔ, ヽ ヾ to ゝ ゞ, and the small ヵ ヶ
// (as in 一ヶ月, also written 一か月) to か. The hiragana ゕ ゖ become か too. Every other unit,
// ヷ..ヺ and the long-vowel mark included, is returned as it is.
char16_t hiraganaOf(char16_t unit);

// The vowel (あ, い, う, え or お) a hiragana unit ends in, or 0 for one without a vowel
// (ん, っ) and for anything that is not hiragana.
char16_t vowelOf(char16_t hiragana);

// The text with every katakana unit read as hiragana (hiraganaOf) and every long-vowel mark ー
// after a unit that ends in a vowel replaced by that vowel: こーひー and コーヒー both give
// こおひい, ラーメン gives らあめん, and ーー repeats the vowel. A mark at the start, after ん or
// っ, or after anything but kana stays ー.
std::u16string foldKana(std::u16string_view text);

// In place: the same fold over the units [0, size) of text.
void foldKanaInPlace(char16_t* text, std::size_t size);

// A hyphen typed for a long vowel after kana, as romaji conversion leaves it ("ko-hi-" gives
// "こ-ひ-"): each '-' (and the full-width '－') directly after a kana unit or after a mark made
// from one becomes ー. Every other unit is returned as it is, so "に-ほん" gives "にーほん" but
// "e-mail" stays as typed.
std::u16string hyphensAsLongVowels(std::u16string_view text);

}  // namespace qvdict::dictionary
