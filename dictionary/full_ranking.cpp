#include "dictionary/full_ranking.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/ascii.h"
#include "dictionary/kana_fold.h"

namespace qvdict::dictionary {

namespace {

// A whole-gloss match scores -6 or -5: blank or "/" on both sides of the window.
constexpr int kWholeGlossScore = -5;

// Keys of the order within an equal score: common words first, then the shorter entry (lengths
// past the cap tie and keep the entry order).
constexpr int kLengthCap = 1023;
constexpr int kTieKeys = 2 * (kLengthCap + 1);

bool isKatakana(char16_t unit) { return unit >= 0x30A1 && unit <= 0x30FA; }

// The text with parenthesised groups dropped, runs of blanks made one, no blank at either end,
// and a leading "to " dropped; ASCII letters folded unless matchCase.
std::u16string normalGloss(std::u16string_view text, bool matchCase) {
  std::u16string out;
  out.reserve(text.size());
  int depth = 0;
  for (char16_t unit : text) {
    if (unit == u'(') {
      ++depth;
      continue;
    }
    if (unit == u')' && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0) continue;
    if (unit == u' ') {
      if (!out.empty() && out.back() != u' ') out += u' ';
      continue;
    }
    out += matchCase ? unit : asciiLower(unit);
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  constexpr std::u16string_view to = u"to ";
  if (out.size() > to.size() && std::u16string_view(out).starts_with(to)) out.erase(0, to.size());
  return out;
}

// What the leading parenthesised groups of a gloss field say: the sense it opens ("(2)" gives 2;
// 0 when it opens none), and whether it marks a register that a learner's everyday word lacks
// (male, vulgar, archaic, colloquial, slang, polite, ...).
struct FieldMarks {
  int sense = 0;
  bool register_ = false;
};

bool isRegisterCode(std::u16string_view code) {
  constexpr std::u16string_view kCodes[] = {
      u"male", u"fem",  u"vulg",  u"arch", u"obs",     u"obsc",   u"col",  u"sl",
      u"X",    u"rare", u"derog", u"joc",  u"male-sl", u"fem-sl", u"poet", u"euph"};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

FieldMarks marksOf(std::u16string_view field) {
  FieldMarks marks;
  std::size_t at = 0;
  while (at < field.size() && field[at] == u'(') {
    const std::size_t close = field.find(u')', at);
    if (close == std::u16string_view::npos) break;
    const std::u16string_view group = field.substr(at + 1, close - at - 1);
    if (!group.empty() && group.size() <= 3 &&
        std::all_of(group.begin(), group.end(),
                    [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
      int number = 0;
      for (char16_t c : group) number = number * 10 + (c - u'0');
      marks.sense = number;
    } else {
      for (std::size_t from = 0; from <= group.size();) {
        std::size_t comma = group.find(u',', from);
        if (comma == std::u16string_view::npos) comma = group.size();
        if (isRegisterCode(group.substr(from, comma - from))) marks.register_ = true;
        from = comma + 1;
      }
    }
    at = close + 1;
    while (at < field.size() && field[at] == u' ') ++at;
  }
  return marks;
}

struct GlossMatch {
  int sense = 0;           // the sense of the first gloss that is the query; 0 for none
  int place = 0;           // that gloss's place in its sense, from 0
  bool register_ = false;  // that gloss carries a register mark
  int senses = 0;          // how many senses the entry has
};

GlossMatch findWholeGloss(std::u16string_view line, std::u16string_view normalQuery,
                          bool matchCase) {
  GlossMatch match;
  std::size_t start = line.find(u'/');
  int sense = 1;
  int place = 0;
  while (start != std::u16string_view::npos && start + 1 < line.size()) {
    const std::size_t end = line.find(u'/', start + 1);
    const std::u16string_view field =
        line.substr(start + 1, (end == std::u16string_view::npos ? line.size() : end) - start - 1);
    start = end;
    if (field == u"(P)") continue;
    const FieldMarks marks = marksOf(field);
    if (marks.sense > 0 && marks.sense != sense) sense = marks.sense, place = 0;
    match.senses = std::max(match.senses, sense);
    if (match.sense == 0 && normalGloss(field, matchCase) == normalQuery) {
      match.sense = sense;
      match.place = place;
      match.register_ = marks.register_;
    }
    ++place;
  }
  return match;
}

bool isAsciiText(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
}

int tieKey(const EntryTable& table, int entry) {
  const int length = std::min<int>(static_cast<int>(entryLength(table, entry)), kLengthCap);
  return (isCommonEntry(table, entry) ? 0 : kLengthCap + 1) + length;
}

// Orders each run of equal scores by tieKey, keeping the entry order within equal keys: a
// counting sort for long runs, a stable sort for short ones.
void orderEqualScores(const EntryTable& table, std::vector<RankedEntry>& ranked,
                      std::vector<RankedEntry>& scratch) {
  constexpr std::size_t kCountingRun = 2048;
  std::vector<int> counts;
  for (std::size_t first = 0; first < ranked.size();) {
    std::size_t last = first + 1;
    while (last < ranked.size() && ranked[last].score == ranked[first].score) ++last;
    const auto begin = ranked.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = ranked.begin() + static_cast<std::ptrdiff_t>(last);
    if (last - first < kCountingRun) {
      std::stable_sort(begin, end, [&table](const RankedEntry& a, const RankedEntry& b) {
        return tieKey(table, a.entry) < tieKey(table, b.entry);
      });
    } else {
      counts.assign(kTieKeys + 1, 0);
      for (auto it = begin; it != end; ++it) ++counts[tieKey(table, it->entry) + 1];
      for (int key = 0; key < kTieKeys; ++key) counts[key + 1] += counts[key];
      scratch.resize(last - first);
      for (auto it = begin; it != end; ++it) scratch[counts[tieKey(table, it->entry)]++] = *it;
      std::copy(scratch.begin(), scratch.end(), begin);
    }
    first = last;
  }
}

}  // namespace

bool isWholeGlossMatch(std::u16string_view line, std::u16string_view query, bool matchCase) {
  const std::u16string normalQuery = normalGloss(query, matchCase);
  return !normalQuery.empty() && findWholeGloss(line, normalQuery, matchCase).sense > 0;
}

const std::vector<RankedEntry>& rankFullEntries(const EntryTable& table, std::u16string_view query,
                                                bool matchCase, bool matchWholeWord,
                                                ProgressCallback progress, SearchBuffers& buffers,
                                                int* wholeGlossCount) {
  const std::u16string matchQuery =
      table.kanaFolded && !matchCase ? foldKana(query) : std::u16string(query);
  rankEntries(table, matchQuery, matchCase, matchWholeWord, progress, buffers);
  std::vector<RankedEntry>& ranked = buffers.ranked;
  std::vector<RankedEntry> scratch;

  // The whole-gloss matches are among the leading exact scores of an English query.
  struct Lead {
    RankedEntry result;
    GlossMatch match;
  };
  std::vector<Lead> leads;
  const std::u16string normalQuery = isAsciiText(query)
                                         ? normalGloss(query.substr(0, kMaxQueryLength), matchCase)
                                         : std::u16string();
  std::size_t exactEnd = 0;
  while (exactEnd < ranked.size() && ranked[exactEnd].score <= kWholeGlossScore) ++exactEnd;
  if (!normalQuery.empty()) {
    for (std::size_t i = 0; i < exactEnd; ++i) {
      // Without match case the folded copy serves (the text as written is then read only for
      // the rows shown, which keeps a mapped table's pages out of memory).
      const std::int32_t entry = ranked[i].entry;
      const std::u16string_view line =
          matchCase ? entryView(table, entry)
                    : std::u16string_view(table.foldedText.data() + table.start[entry],
                                          entryLength(table, entry));
      const GlossMatch match = findWholeGloss(line, normalQuery, matchCase);
      if (match.sense > 0) leads.push_back({ranked[i], match});
    }
  }
  const std::vector<FormMatch> forms = entriesOfWordForms(table, query, buffers.headwords);
  // The leading rows leave the matcher's order. A word row keeps the score the matcher gave its
  // entry; one the matcher did not accept (a conjugated query is in none of its dictionary forms'
  // lines) scores kWordFormScore.
  auto entryLess = [](const RankedEntry& a, const RankedEntry& b) { return a.entry < b.entry; };
  std::vector<RankedEntry> leading;
  for (const Lead& lead : leads) leading.push_back(lead.result);
  for (const FormMatch& form : forms) leading.push_back({form.entry, kWordFormScore});
  std::sort(leading.begin(), leading.end(), entryLess);
  if (!leading.empty()) {
    std::erase_if(ranked, [&](const RankedEntry& result) {
      auto found = std::lower_bound(leading.begin(), leading.end(), result, entryLess);
      bool isLeading = false;
      for (; found != leading.end() && found->entry == result.entry; ++found) {
        found->score = result.score;
        isLeading = true;
      }
      return isLeading;
    });
  }
  auto scoreOf = [&](std::int32_t entry) {
    return std::lower_bound(leading.begin(), leading.end(), RankedEntry{entry, 0}, entryLess)
        ->score;
  };
  orderEqualScores(table, ranked, scratch);

  auto leadKey = [&table](const Lead& lead) {
    const int entry = lead.result.entry;
    return std::array<int, 8>{lead.match.register_ ? 1 : 0,
                              isCommonEntry(table, entry) ? 0 : 1,
                              isKatakana(entryText(table, entry)[0]) ? 1 : 0,
                              lead.match.sense,
                              lead.match.place,
                              -lead.match.senses,
                              static_cast<int>(entryLength(table, entry)),
                              entry};
  };
  std::sort(leads.begin(), leads.end(),
            [&leadKey](const Lead& a, const Lead& b) { return leadKey(a) < leadKey(b); });
  scratch.clear();
  buffers.rowNotes.clear();
  for (const FormMatch& form : forms) {
    scratch.push_back({form.entry, scoreOf(form.entry)});
    buffers.rowNotes.push_back(form.description);
  }
  for (const Lead& lead : leads) {
    if (std::none_of(forms.begin(), forms.end(),
                     [&lead](const FormMatch& form) { return form.entry == lead.result.entry; }))
      scratch.push_back(lead.result);
  }
  ranked.insert(ranked.begin(), scratch.begin(), scratch.end());
  if (wholeGlossCount != nullptr) *wholeGlossCount = static_cast<int>(leads.size());
  return ranked;
}

const std::vector<RankedEntry>& rankSearch(const EntryTable& table, std::u16string_view query,
                                           bool matchCase, bool matchWholeWord, bool fullDictionary,
                                           ProgressCallback progress, SearchBuffers& buffers) {
  if (fullDictionary)
    return rankFullEntries(table, query, matchCase, matchWholeWord, progress, buffers);
  return rankEntries(table, query, matchCase, matchWholeWord, progress, buffers);
}

}  // namespace qvdict::dictionary
