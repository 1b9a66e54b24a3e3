/*
 * Matches a query against every window of every entry one at a time and turns each window into a
 * score. Exact windows score zero or below according to the units around them, and windows with
 * one difference near the end score a positive weight. Each entry keeps its lowest score, and the
 * entries are then ordered by repeated minimum search. `literalSearchDictionary` sends progress,
 * the results and an end code through a single callback.
 */
#include "literal_matcher.h"

#include "dictionary/kana_fold.h"

#include <string>
#include <vector>

namespace qvdict::dictionary {

namespace {

// Slot k weighs 100 + 25 k; slot 15 is the first position of a 15-unit query.
constexpr int kSearchWeights[16] = {100, 125, 150, 175, 200, 225, 250, 275,
                                    300, 325, 350, 375, 400, 425, 450, 475};
// Highest accepted score for a query of n units: with 0 to 2 units only exact windows pass; with 3
// to 5 units a difference in the last unit (125) passes; with 6 to 15 units a single difference in
// one of the last six units (125 to 250) passes.
constexpr int kSearchThresholds[16] = {0,   0,   0,   125, 125, 125, 251, 251,
                                       251, 251, 251, 251, 251, 251, 251, 251};
// Larger than any score that can be accepted, so it marks a result already taken out of the
// minimum search.
constexpr int kSentinel = 0x20000;

// Only ASCII capitals are lowered; full-width and accented letters stay as they are.
void fold(char16_t& unit) {
  if (unit >= 0x41 && unit <= 0x5A) unit += 0x20;
}

bool inPunctuationRanges(char16_t unit) {
  return (unit >= 0x20 && unit <= 0x2F) || (unit >= 0x3A && unit <= 0x40);
}

bool inSetP(char16_t unit) {
  return unit == '/' || unit == '.' || unit == ',' || unit == ';' || unit == '[' || unit == ']';
}

// w: the window buffer (folded in place), q: the query, next/before: -1 when absent.
int scoreWindow(char16_t* w, const char16_t* q, int n, bool matchCase, bool matchWholeWord,
                int next, int before) {
  // A mismatch at unit i adds weight n - i, so later mismatches cost less. For "watex" against
  // "water" (n = 5), i = 4 adds 125; a mismatch at i = 3 would add 150, which is above the
  // threshold of 125.
  int sum = 0;
  bool penalty = false;
  for (int i = 0; i < n; ++i) {
    if (!matchCase) fold(w[i]);
    // A punctuation or blank unit that differs before the last position adds 450 on the next unit,
    // which puts the window above every threshold; at the last position no unit follows, so only
    // its own weight counts.
    if (penalty) {
      sum += kSearchWeights[14];
      break;
    }
    if (w[i] == q[i]) continue;
    // 450 is above the -2 that whole-word mode requires, so any difference rejects the window.
    if (matchWholeWord) return 450;
    sum += kSearchWeights[n - i];
    if (inPunctuationRanges(w[i])) penalty = true;
  }
  if (sum > 0) return sum;

  // Exact window: the boundary score. For "x /cold water/" and "water", next '/' with before ' '
  // gives -2, and since the unit before is ' ' and the unit after is '/', the window becomes -6.
  const char16_t last = w[n - 1];
  int base = 0;
  if (next < 0) {
    base = 0;
  } else if (inSetP(static_cast<char16_t>(next))) {
    base = before < 0 ? -4 : -2;
  } else if (next == ' ') {
    base = before < 0 ? -2 : -1;
  } else if (next == 0x3016 && last > 12000) {
    base = -3;
  }
  if (before < 0) return base;
  if (next >= 0 && (next == ' ' || next == '/' || next == ']') &&
      (before == ' ' || before == '/' || before == '[')) {
    return base - 4;
  }
  if (before == '/' || before == '.' || before == ',' || before == ';' || before == 0x3014 ||
      before == 0x3015) {
    return base - 2;
  }
  if (before == ' ') return base - 1;
  return base;
}

}  // namespace

std::vector<RankedEntry> literalRankEntries(const EntryTable& table, std::u16string_view query,
                                            bool matchCase, bool matchWholeWord,
                                            ProgressCallback progress) {
  std::u16string q(query);
  int n = 0;
  while (n < static_cast<int>(q.size()) && q[n] != 0) ++n;
  if (n > 15) n = 15;
  if (!matchCase) {
    for (int i = 0; i < n; ++i) fold(q[i]);
  }
  const int limit = kSearchThresholds[n];

  std::vector<int> resultEntries;
  std::vector<int> resultScores;
  char16_t window[15];
  const int count = table.entryCount;
  const int step = entriesPerProgressReport(count);
  for (int e = 0; e < count; ++e) {
    // Progress is reported at every step-th entry, even for an empty query, so both matchers give
    // the same reports.
    if (e > 0 && e % step == 0 && progress != nullptr)
      progress(static_cast<int>(std::int64_t{100} * e / count));
    if (n == 0) continue;  // an empty query finds nothing
    // A kana-folded table is searched, without match case, as if its lines were written in
    // hiragana with long vowels spelt out (the query is taken as it is).
    std::u16string kanaFolded;
    // foldKana keeps the length, so `entryLength` still bounds the folded copy.
    if (table.kanaFolded && !matchCase) kanaFolded = foldKana(entryView(table, e));
    const char16_t* t = kanaFolded.empty() ? entryText(table, e) : kanaFolded.c_str();
    const int length = static_cast<int>(entryLength(table, e));
    if (length < n) continue;
    for (int j = 0; j <= length - n; ++j) {
      // A window never starts inside a parenthesised group: j moves on until the unit before it is
      // the closing ")". Groups do not nest, and a window may start on the "(" itself.
      if (j >= 1 && t[j - 1] == '(') {
        while (j <= length && t[j - 1] != ')') ++j;
        if (j > length - n) break;  // also when no ")" closes the group
      }
      for (int i = 0; i < n; ++i) window[i] = t[j + i];
      const int next = j + n < length ? t[j + n] : -1;
      const int before = j > 0 ? t[j - 1] : -1;
      const int score = scoreWindow(window, q.data(), n, matchCase, matchWholeWord, next, before);
      const bool accepted = matchWholeWord ? score <= -2 : score <= limit;
      if (!accepted) continue;
      // An entry's windows are scanned one after another, so a repeat of the same entry is always
      // the last result, and it keeps its lowest score.
      if (!resultEntries.empty() && resultEntries.back() == e) {
        if (score < resultScores.back()) resultScores.back() = score;
      } else {
        resultEntries.push_back(e);
        resultScores.push_back(score);
      }
    }
  }

  std::vector<RankedEntry> ranked;
  // Each pass takes the lowest remaining score. The strict "<" picks the earliest result on ties,
  // and results were stored in entry order, so equal scores come out by entry number.
  for (std::size_t delivered = 0; delivered < resultEntries.size(); ++delivered) {
    int bestScore = kSentinel;
    std::size_t bestIndex = 0;
    for (std::size_t r = 0; r < resultScores.size(); ++r) {
      if (resultScores[r] < bestScore) {
        bestScore = resultScores[r];
        bestIndex = r;
      }
    }
    ranked.push_back({resultEntries[bestIndex], bestScore});
    resultScores[bestIndex] = kSentinel;
  }
  return ranked;
}

namespace {
// Holds the search callback so that `progressAsCode`, a plain function, can pass progress through
// it as a negative code.
SearchCallback gOneChannel = nullptr;
void progressAsCode(int percent) { gOneChannel(-percent, 0, nullptr); }
}  // namespace

void literalSearchDictionary(const EntryTable& table, std::u16string_view query, bool matchCase,
                             bool matchWholeWord, SearchCallback callback) {
  // Must be set before ranking starts, since progress is reported during the scan.
  gOneChannel = callback;
  for (const RankedEntry& result :
       literalRankEntries(table, query, matchCase, matchWholeWord, progressAsCode)) {
    callback(result.entry, entryLength(table, result.entry), entryText(table, result.entry));
  }
  // -1 with no text ends the reports, and it is sent even when nothing matched.
  callback(-1, 0, nullptr);
}

}  // namespace qvdict::dictionary
