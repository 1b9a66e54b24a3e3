// The texts of a result row, made from an entry line, and the clean-up of a search text.
#pragma once

#include <string>
#include <string_view>

namespace qvdict::dictionary {

// Longest gloss summary shown in a row.
inline constexpr std::size_t kMaxSummaryLength = 100;

// The units in front of the first "/", "[" or "<" at index 1 or later, so the headword keeps
// the blank that precedes the reading or the glosses. A line with none of them is all headword.
std::u16string_view rowHeadword(std::u16string_view line);

// The glosses joined by ", " without the line's final "/", after skipping up to two leading
// tag groups such as "(n) (uk) "; cut to kMaxSummaryLength units.
std::u16string glossSummary(std::u16string_view line);

// The line without the full dictionary's common-word mark: "x /a/b/(P)/" gives "x /a/b/".
std::u16string_view withoutCommonMark(std::u16string_view line);

// A full dictionary row's gloss summary: the glosses without the common-word mark, after what was
// recognised of the query ("[polite past] to eat, ...") when there is a note.
std::u16string fullRowSummary(std::u16string_view line, std::u16string_view note);

// The text without leading and trailing blanks (U+0020 only).
std::u16string_view trimBlanks(std::u16string_view text);

// What a search looks for when `typed` is typed: the text trimmed, and converted to kana when it
// is romaji (the full dictionary also reading a hyphen after kana as a long vowel, "ko-hi-").
std::u16string searchedText(std::u16string_view typed, bool romaji, bool fullDictionary);

}  // namespace qvdict::dictionary
