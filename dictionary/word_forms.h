// Conjugated words back to the dictionary forms they come from, by a table of endings written
// from Japanese grammar: 食べました is a polite past of 食べる, 書かされた a causative passive
// past of 書く, 高くなかった a negative past of 高い.
//
// A candidate says which conjugation classes its entry must have (EDICT's part-of-speech tags:
// (v1), (v5k), (vs), (adj-i), ...); only an entry with one of them is the word recognised, so
// 問った (問う conjugates 問うた) and a noun are never offered as a verb.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvdict::dictionary {

// The conjugation classes of EDICT's part-of-speech tags, named after the tags.
enum class WordClass : std::uint8_t {
  kV1,     // v1: ichidan (食べる, 見る, 感じる)
  kV1S,    // v1-s: くれる, whose imperative is くれ
  kV5Aru,  // v5aru: いらっしゃる, なさる, ござる (いらっしゃいます, なさい)
  kV5B,    // v5b: 遊ぶ
  kV5G,    // v5g: 泳ぐ
  kV5K,    // v5k: 書く
  kV5KS,   // v5k-s: 行く (行って, 行った)
  kV5M,    // v5m: 読む
  kV5N,    // v5n: 死ぬ
  kV5R,    // v5r: 帰る
  kV5RI,   // v5r-i: ある (negative ない)
  kV5S,    // v5s: 話す
  kV5T,    // v5t: 待つ
  kV5U,    // v5u: 買う
  kV5US,   // v5u-s: 問う, 請う (問うて, 問うた)
  kVk,     // vk: 来る, くる
  kVs,     // vs: a noun that takes する (勉強 -> 勉強します)
  kVsI,    // vs-i: する itself and the expressions ending in it
  kVsS,    // vs-s: 愛する (愛さない)
  kVsC,    // vs-c: 愛す, conjugated as a v5s verb
  kVz,     // vz: 信ずる
  kAdjI,   // adj-i: 高い, 良い
  kAdjIx,  // adj-ix: いい and its compounds (よかった)
  kCount
};

// A set of WordClass, one bit each.
using WordClasses = std::uint32_t;

constexpr WordClasses classBit(WordClass wordClass) {
  return WordClasses{1} << static_cast<unsigned>(wordClass);
}

// EDICT's tag of a class ("v5k-s" for kV5KS).
std::u16string_view edictTagOf(WordClass wordClass);

// A dictionary form a text may be a conjugation of.
struct WordForm {
  std::u16string dictionaryForm;  // 食べる for 食べました
  WordClasses classes;            // its entry must have one of these
  std::u16string description;     // what was recognised: "polite past", "passive or potential"
};

// Every dictionary form the text could be a conjugation of (never the text itself), fewest steps
// first, in a fixed order. Works on the hiragana of conjugated endings after kanji or kana
// (食べました, たべました); katakana should be folded to hiragana first. The search applies at
// most kMaxFormSteps endings and offers at most kMaxWordForms forms; a form appears once for
// each distinct set of classes, two readings of one ending with the same classes are joined
// into one description ("passive or potential").
inline constexpr int kMaxFormSteps = 6;
inline constexpr std::size_t kMaxWordForms = 64;
std::vector<WordForm> dictionaryFormsOf(std::u16string_view text);

// The classes an EDICT entry line's tags give it: every comma-separated tag of every
// parenthesised group after the headword ("食べる [たべる] /(v1,vt) (1) to eat/" gives kV1).
// Tags of no conjugation class (n, vt, uk, adj-na, ...) give nothing.
WordClasses wordClassesOf(std::u16string_view entryLine);

}  // namespace qvdict::dictionary
