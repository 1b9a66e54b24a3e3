// The search does not slide the query along every position of every entry. A window can only
// be accepted when it holds the query exactly or with one differing unit in the last positions
// (two differences always cost more than any threshold), so the query is split into anchors,
// runs of it that every acceptable window holds exactly: the whole query for exact-only
// searches, the part in front of the differing positions when that is long, and otherwise the
// query's two halves (one difference leaves at least one half intact). Only windows found
// around an anchor are scored, and each entry keeps its best score.
#include "dictionary/matcher.h"

#include <algorithm>
#include <array>
#include <vector>

#include "dictionary/unit_search.h"

namespace {

constexpr int kRejected = 0x20000;
constexpr char16_t kSpace = u' ';
constexpr char16_t kLeftWhiteLenticularBracket = 0x3016;
constexpr char16_t kLeftTortoiseShellBracket = 0x3014;
constexpr char16_t kRightTortoiseShellBracket = 0x3015;
constexpr char16_t kJapaneseFrom = 12000;

// Accepted scores: exact -6 .. 0, near 125 .. 250 in steps of 25.
constexpr int kScoreBuckets = 13;
int scoreBucket(int score) { return score <= 0 ? score + 6 : 7 + (score - 125) / 25; }

char16_t foldAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + 0x20 : unit; }

// A differing entry unit in this set rejects the window unless it is the query's last position.
bool isAsciiPunctuation(char16_t unit) { return (unit >= 0x20 && unit <= 0x2F) || (unit >= 0x3A && unit <= 0x40); }

bool isBoundaryPunctuation(char16_t unit) {
  return unit == u'/' || unit == u'.' || unit == u',' || unit == u';' || unit == u'[' || unit == u']';
}

struct Anchor {
  int offset;  // in the query
  int length;
};

struct QueryPlan {
  std::array<char16_t, kMaxQueryLength> query{};
  int n = 0;
  bool wholeWord = false;
  int firstNearPosition = kMaxQueryLength;  // differences are allowed from here to n - 1
  std::array<Anchor, 2> anchors{};
  int anchorCount = 0;
};

QueryPlan planQuery(std::u16string_view query, bool matchCase, bool matchWholeWord) {
  QueryPlan plan;
  query = query.substr(0, query.find(u'\0'));  // a query ends at its terminator
  plan.n = static_cast<int>(std::min<std::size_t>(query.size(), kMaxQueryLength));
  for (int i = 0; i < plan.n; ++i) plan.query[i] = matchCase ? query[i] : foldAscii(query[i]);
  plan.wholeWord = matchWholeWord;
  const int n = plan.n;
  if (!matchWholeWord && n >= 3) {
    // The smallest weight, 125, is the last position's; the threshold admits one difference in
    // the last position (3 to 5 units) or in the last six (6 to 15 units).
    plan.firstNearPosition = n <= 5 ? n - 1 : n - 6;
  }
  const int exactPrefix = std::min(plan.firstNearPosition, n);
  if (exactPrefix >= (n + 1) / 2) {
    plan.anchors[plan.anchorCount++] = {0, exactPrefix};
  } else {
    plan.anchors[plan.anchorCount++] = {0, n / 2};
    plan.anchors[plan.anchorCount++] = {n / 2, n - n / 2};
  }
  return plan;
}

// The score of an exact window [j, j + n) of t by the units around it.
int boundaryScore(const char16_t* t, std::uint32_t length, std::uint32_t j, int n) {
  const bool hasBefore = j > 0;
  const bool hasNext = j + n < length;
  const char16_t before = hasBefore ? t[j - 1] : 0;
  const char16_t next = hasNext ? t[j + n] : 0;
  const char16_t last = t[j + n - 1];
  int base = 0;
  if (hasNext) {
    if (isBoundaryPunctuation(next)) base = hasBefore ? -2 : -4;
    else if (next == kSpace) base = hasBefore ? -1 : -2;
    else if (next == kLeftWhiteLenticularBracket && last > kJapaneseFrom) base = -3;
  }
  if (!hasBefore) return base;
  if (hasNext && (next == kSpace || next == u'/' || next == u']') &&
      (before == kSpace || before == u'/' || before == u'[')) {
    return base - 4;
  }
  if (before == u'/' || before == u'.' || before == u',' || before == u';' || before == kLeftTortoiseShellBracket ||
      before == kRightTortoiseShellBracket) {
    return base - 2;
  }
  if (before == kSpace) return base - 1;
  return base;
}

// The accepted score of the window at j, or kRejected.
int scoreWindow(const QueryPlan& plan, const char16_t* t, std::uint32_t length, std::uint32_t j) {
  const int n = plan.n;
  int difference = -1;
  for (int i = 0; i < n; ++i) {
    if (t[j + i] == plan.query[i]) continue;
    if (difference >= 0 || i < plan.firstNearPosition) return kRejected;
    difference = i;
  }
  if (difference < 0) {
    const int score = boundaryScore(t, length, j, n);
    return plan.wholeWord && score > kWholeWordThreshold ? kRejected : score;
  }
  if (difference < n - 1 && isAsciiPunctuation(t[j + difference])) return kRejected;
  return searchWeight(n - difference);
}

// Whether a window may start at position j of an entry: not inside a parenthesised group, that
// is, not when the last parenthesis in front of j opens one (an unclosed group runs to the end).
// Positions are asked in increasing order within an entry, so the walk goes on where it stopped.
struct GroupTracker {
  int entry = -1;
  std::uint32_t scanned = 0;
  bool inGroup = false;

  bool blocks(int e, const char16_t* t, std::uint32_t j) {
    if (e != entry || j < scanned) {
      entry = e, scanned = 0, inGroup = false;
    }
    for (; scanned < j; ++scanned) {
      if (t[scanned] == u'(') inGroup = true;
      else if (t[scanned] == u')') inGroup = false;
    }
    return inGroup;
  }
};

// Scores every window that holds one of the plan's anchors in entries [first, last).
void scanEntries(const EntryTable& table, const std::vector<char16_t>& text, const QueryPlan& plan, int first,
                 int last, std::vector<int>& best) {
  const char16_t* base = text.data();
  for (int a = 0; a < plan.anchorCount; ++a) {
    const Anchor anchor = plan.anchors[a];
    const char16_t* needle = plan.query.data() + anchor.offset;
    const char16_t* end = base + table.start[last];
    int entry = first;
    GroupTracker groups;
    for (const char16_t* hit = findUnits(base + table.start[first], end, needle, anchor.length); hit != end;
         hit = findUnits(hit + 1, end, needle, anchor.length)) {
      const auto position = static_cast<std::uint32_t>(hit - base);
      while (table.start[entry + 1] <= position) ++entry;  // anchors hold no terminator
      const std::uint32_t entryStart = table.start[entry];
      const std::uint32_t length = table.start[entry + 1] - entryStart - 1;
      if (position - entryStart < static_cast<std::uint32_t>(anchor.offset)) continue;
      const std::uint32_t j = position - entryStart - anchor.offset;
      if (j + plan.n > length) continue;
      const char16_t* t = base + entryStart;
      if (groups.blocks(entry, t, j)) continue;
      best[entry] = std::min(best[entry], scoreWindow(plan, t, length, j));
    }
  }
}

}  // namespace

std::vector<RankedEntry> rankEntries(const EntryTable& table, std::u16string_view query, bool matchCase,
                                     bool matchWholeWord, SearchCallback progress) {
  const QueryPlan plan = planQuery(query, matchCase, matchWholeWord);
  const std::vector<char16_t>& text = matchCase ? table.text : table.foldedText;
  std::vector<int> best(kEntryCount, kRejected);

  for (int first = 0; first < kEntryCount; first += kEntriesPerProgressReport) {
    if (first > 0 && progress != nullptr) progress(-(100 * first / kEntryCount), 0, nullptr);
    const int last = std::min(first + kEntriesPerProgressReport, kEntryCount);
    if (plan.n > 0) scanEntries(table, text, plan, first, last, best);
  }

  // Ascending score, equal scores in entry order: a counting sort over the few possible scores.
  std::array<int, kScoreBuckets + 1> bucketStart{};
  for (int score : best) {
    if (score != kRejected) ++bucketStart[scoreBucket(score) + 1];
  }
  for (int b = 0; b < kScoreBuckets; ++b) bucketStart[b + 1] += bucketStart[b];
  std::vector<RankedEntry> ranked(bucketStart[kScoreBuckets]);
  for (int entry = 0; entry < kEntryCount; ++entry) {
    if (best[entry] != kRejected) ranked[bucketStart[scoreBucket(best[entry])]++] = {entry, best[entry]};
  }
  return ranked;
}

void searchDictionary(const EntryTable& table, std::u16string_view query, bool matchCase, bool matchWholeWord,
                      SearchCallback callback) {
  for (const RankedEntry& result : rankEntries(table, query, matchCase, matchWholeWord, callback)) {
    callback(result.entry, entryLength(table, result.entry), entryText(table, result.entry));
  }
  callback(kSearchEndReport, 0, nullptr);
}
