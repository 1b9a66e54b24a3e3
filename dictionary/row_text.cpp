/*
 * Cuts a dictionary line into the parts a result row shows, and readies typed text for search. The
 * headword runs to the first "/", "[" or "<"; the gloss summary starts after the first "/", skips
 * up to two leading parenthesized groups, and reads each "/" as ", ". fullRowSummary drops a
 * closing "(P)/" mark, then puts a bracketed note in front.
 */
#include "dictionary/row_text.h"

#include <algorithm>

#include "dictionary/kana_fold.h"
#include "dictionary/romaji.h"

namespace qvdict::dictionary {

std::u16string_view rowHeadword(std::u16string_view line) {
  // Searching from position 1 keeps a delimiter at position 0 inside the headword; with none
  // found, npos keeps the whole line.
  const std::size_t end = line.find_first_of(u"/[<", 1);
  return line.substr(0, end);
}

std::u16string glossSummary(std::u16string_view line) {
  const std::size_t slash = line.find(u'/', 1);
  if (slash == std::u16string_view::npos) return {};
  std::size_t start = slash + 1;
  for (int group = 0; group < 2 && start < line.size() && line[start] == u'('; ++group) {
    const std::size_t close = line.find(u')', start);
    if (close == std::u16string_view::npos) return {};
    // For "/(n) (P) cat/", both groups are skipped and start lands on "cat/".
    start = close + 2;  // past the ")" and the blank after it
  }
  if (start >= line.size()) return {};

  std::u16string summary;
  summary.reserve((line.size() - start) * 2);
  for (char16_t unit : line.substr(start)) {
    if (unit == u'/')
      summary += u", ";
    else
      summary += unit;
  }
  if (summary.size() <= 2) return {};
  // "cat/dog/" becomes "cat, dog, ", and dropping two units leaves "cat, dog".
  summary.resize(std::min(summary.size() - 2, kMaxSummaryLength));  // the final "/" became ", "
  return summary;
}

std::u16string_view withoutCommonMark(std::u16string_view line) {
  constexpr std::u16string_view kMark = u"(P)/";
  // The mark goes only when a "/" comes before it, so "x/(P)/" keeps its closing "/" as "x/".
  if (line.size() > kMark.size() && line.ends_with(kMark) &&
      line[line.size() - kMark.size() - 1] == u'/')
    line.remove_suffix(kMark.size());
  return line;
}

std::u16string fullRowSummary(std::u16string_view line, std::u16string_view note) {
  std::u16string summary = glossSummary(withoutCommonMark(line));
  if (note.empty()) return summary;
  summary = u"[" + std::u16string(note) + u"] " + summary;
  if (summary.size() > kMaxSummaryLength) summary.resize(kMaxSummaryLength);
  return summary;
}

std::u16string_view trimBlanks(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

std::u16string searchedText(std::u16string_view typed, bool romaji, bool fullDictionary) {
  std::u16string text(trimBlanks(typed));
  if (romaji) text = romajiToKana(text);
  if (romaji && fullDictionary) text = hyphensAsLongVowels(text);
  return text;
}

}  // namespace qvdict::dictionary
