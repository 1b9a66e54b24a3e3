// The search does not slide the query along every position of every entry. A window can only
// be accepted when it holds the query exactly or with one differing unit in the last positions
// (two differences always cost more than any threshold). When the part in front of those
// positions is at least half the query, only the windows that hold that part exactly are scored
// (the whole query for exact-only searches); otherwise only those that agree with at least three
// of the query's four rarest units. Each entry keeps its best score.
#include "dictionary/matcher.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/ascii.h"
#include "dictionary/unit_search.h"

namespace qvdict::dictionary {

namespace {

constexpr int kRejected = 0x7FFF;  // above every accepted score; fits the per-entry scores
using EntryScore = std::int16_t;   // an entry's best score so far: -6 .. 250 or kRejected
constexpr int kBestScore = -6;     // no window scores lower
constexpr char16_t kLeftWhiteLenticularBracket = 0x3016;
constexpr char16_t kLeftTortoiseShellBracket = 0x3014;
constexpr char16_t kRightTortoiseShellBracket = 0x3015;
constexpr char16_t kJapaneseFrom = 12000;

// Accepted scores: exact -6 .. 0, near 125 .. 250 in steps of 25.
constexpr int kScoreBuckets = 13;
constexpr int kBucketTableSize = 250 + 6 + 2;  // scores -6 .. 250, then every rejected one
constexpr auto kScoreBucketTable = [] {
  std::array<std::uint8_t, kBucketTableSize> buckets{};
  buckets.fill(kScoreBuckets);
  for (int score = -6; score <= 0; ++score)
    buckets[score + 6] = static_cast<std::uint8_t>(score + 6);
  for (int score = 125; score <= 250; score += 25)
    buckets[score + 6] = static_cast<std::uint8_t>(7 + (score - 125) / 25);
  return buckets;
}();
int scoreBucket(int score) { return kScoreBucketTable[std::min(score + 6, kBucketTableSize - 1)]; }

// The ranking takes the entries' best scores in groups of eight, the last group filled up with
// rejected scores.
constexpr int kRankGroupSize = 8;
constexpr int kRankGroups = (kEntryCount + kRankGroupSize - 1) / kRankGroupSize;

// Whether a group of best scores holds an accepted one.
bool anyAccepted(const EntryScore* group) {
#if defined(__SSE2__)
  const __m128i scores = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(scores, _mm_set1_epi16(kRejected))) != 0xFFFF;
#else
  return std::any_of(group, group + kRankGroupSize, [](int score) { return score != kRejected; });
#endif
}

// A differing entry unit in this set rejects the window unless it is the query's last position.
bool isAsciiPunctuation(char16_t unit) {
  return (unit >= 0x20 && unit <= 0x2F) || (unit >= 0x3A && unit <= 0x40);
}

// Exact windows score by the unit in front of them and the unit after them. Each unit has a code
// for what it can be on either side; the query's table (QueryPlan::exactScores) gives the score
// of every pair of codes.
enum UnitCode : std::uint8_t {
  kCodeOther,
  kCodeBlank,
  kCodeSlash,
  kCodeOpenSquare,
  kCodeCloseSquare,
  kCodePunctuation,  // . , ;
  kCodeTortoise,     // U+3014, U+3015
  kCodeLenticular,   // U+3016
  kCodeEntryStart,   // no unit in front: the window starts its entry
  kCodes
};

constexpr int scoreSlot(int before, int next) { return 1 + before * kCodes + next; }

constexpr auto kUnitCodes = [] {
  std::array<std::uint8_t, 0x10000> codes{};  // kCodeOther; U+0000 inside a line is text
  codes[u' '] = kCodeBlank;
  codes[u'/'] = kCodeSlash;
  codes[u'['] = kCodeOpenSquare;
  codes[u']'] = kCodeCloseSquare;
  codes[u'.'] = codes[u','] = codes[u';'] = kCodePunctuation;
  codes[kLeftTortoiseShellBracket] = codes[kRightTortoiseShellBracket] = kCodeTortoise;
  codes[kLeftWhiteLenticularBracket] = kCodeLenticular;
  return codes;
}();

struct QueryPlan {
  std::array<char16_t, kMaxQueryLength + 1> query{};  // a spare unit, so that 16 can be loaded
  int n = 0;
  bool wholeWord = false;
  int firstNearPosition = kMaxQueryLength;  // differences are allowed from here to n - 1
  // The part in front of the differing positions, which every accepted window holds, when it is
  // at least half the query; otherwise 0.
  int exactPrefix = 0;
  // By the codes around the window (scoreSlot); slot 0, for no window, holds kRejected.
  std::array<std::int16_t, 1 + kCodes * kCodes> exactScores{kRejected};
};

// The scoring rules tell these classes apart in front of a window and after it.
enum NextClass {
  kNextNone,
  kNextSlash,
  kNextCloseBracket,
  kNextOtherPunctuation,
  kNextBlank,
  kNextLenticular,
  kNextOther,
};
enum BeforeClass {
  kBeforeNone,
  kBeforeBlank,
  kBeforeSlash,
  kBeforeOpenBracket,
  kBeforeOtherPunctuation,
  kBeforeOther,
};

constexpr int baseScore(int next, bool hasBefore) {
  switch (next) {
    case kNextSlash:
    case kNextCloseBracket:
    case kNextOtherPunctuation: return hasBefore ? -2 : -4;
    case kNextBlank: return hasBefore ? -1 : -2;
    case kNextLenticular: return -3;
    default: return 0;
  }
}

constexpr int boundaryScore(int before, int next) {
  const int base = baseScore(next, before != kBeforeNone);
  if (before == kBeforeNone) return base;
  const bool closingNext = next == kNextBlank || next == kNextSlash || next == kNextCloseBracket;
  const bool openingBefore =
      before == kBeforeBlank || before == kBeforeSlash || before == kBeforeOpenBracket;
  if (closingNext && openingBefore) return base - 4;  // a whole gloss, reading or word
  if (before == kBeforeSlash || before == kBeforeOtherPunctuation) return base - 2;
  if (before == kBeforeBlank) return base - 1;
  return base;
}

constexpr int beforeClass(int code) {
  switch (code) {
    case kCodeBlank: return kBeforeBlank;
    case kCodeSlash: return kBeforeSlash;
    case kCodeOpenSquare: return kBeforeOpenBracket;
    case kCodePunctuation:
    case kCodeTortoise: return kBeforeOtherPunctuation;
    case kCodeEntryStart: return kBeforeNone;
    default: return kBeforeOther;
  }
}

// U+3016 after a window counts only after a Japanese unit.
constexpr int nextClass(int code, bool japaneseLast) {
  switch (code) {
    case kCodeBlank: return kNextBlank;
    case kCodeSlash: return kNextSlash;
    case kCodeCloseSquare: return kNextCloseBracket;
    case kCodeOpenSquare:
    case kCodePunctuation: return kNextOtherPunctuation;
    case kCodeLenticular: return japaneseLast ? kNextLenticular : kNextOther;
    default: return kNextOther;
  }
}

// The plan's table of exact scores by the codes in front of and after a window.
void fillExactScores(QueryPlan& plan) {
  const bool japaneseLast = plan.n > 0 && plan.query[plan.n - 1] > kJapaneseFrom;
  for (int before = 0; before < kCodes; ++before) {
    for (int next = 0; next < kCodes; ++next) {
      const int score = boundaryScore(beforeClass(before), nextClass(next, japaneseLast));
      plan.exactScores[scoreSlot(before, next)] = static_cast<std::int16_t>(
          plan.wholeWord && score > kWholeWordThreshold ? kRejected : score);
    }
  }
}

QueryPlan planQuery(std::u16string_view query, bool matchCase, bool matchWholeWord) {
  QueryPlan plan;
  query = query.substr(0, query.find(u'\0'));  // a query ends at its terminator
  plan.n = static_cast<int>(std::min<std::size_t>(query.size(), kMaxQueryLength));
  for (int i = 0; i < plan.n; ++i) plan.query[i] = matchCase ? query[i] : asciiLower(query[i]);
  plan.wholeWord = matchWholeWord;
  const int n = plan.n;
  if (!matchWholeWord && n >= 3) {
    // The smallest weight, 125, is the last position's; the threshold admits one difference in
    // the last position (3 to 5 units) or in the last six (6 to 15 units).
    plan.firstNearPosition = n <= 5 ? n - 1 : n - 6;
  }
  const int exactPrefix = std::min(plan.firstNearPosition, n);
  plan.exactPrefix = exactPrefix >= (n + 1) / 2 ? exactPrefix : 0;
  fillExactScores(plan);
  return plan;
}

// The accepted score of the window at j of t, known to hold the query exactly, or kRejected.
inline int exactWindowScore(const QueryPlan& plan, const char16_t* t, std::uint32_t length,
                            std::uint32_t j) {
  const int before = j > 0 ? int{kUnitCodes[t[j - 1]]} : int{kCodeEntryStart};
  const int next = j + plan.n < length ? int{kUnitCodes[t[j + plan.n]]} : int{kCodeOther};
  return plan.exactScores[scoreSlot(before, next)];
}

// The accepted score of the window at j, or kRejected.
inline int scoreWindow(const QueryPlan& plan, const char16_t* t, std::uint32_t length,
                       std::uint32_t j) {
  const int n = plan.n;
#if defined(__SSE2__)
  // All units compared at once, and the verdict chosen without a branch on them.
  using unit_search_detail::loadUnits;
  const char16_t* window = t + j;
  const auto agree = static_cast<std::uint32_t>(_mm_movemask_epi8(
                         _mm_cmpeq_epi16(loadUnits(window), loadUnits(plan.query.data())))) |
                     static_cast<std::uint32_t>(_mm_movemask_epi8(
                         _mm_cmpeq_epi16(loadUnits(window + 8), loadUnits(plan.query.data() + 8))))
                         << 16;
  const std::uint32_t differing = ~agree & (n == 16 ? ~0u : (1u << (2 * n)) - 1) & 0x55555555u;
  const int difference = __builtin_ctz(differing | 1u << 30) / 2;  // 15 when none differs
  const bool oneDifference = differing != 0 && (differing & (differing - 1)) == 0;
  const bool nearAccepted = oneDifference & (difference >= plan.firstNearPosition) &
                            ((difference == n - 1) | !isAsciiPunctuation(window[difference]));
  const int nearScore = nearAccepted ? searchWeight(n - difference) : kRejected;
  return differing == 0 ? exactWindowScore(plan, t, length, j) : nearScore;
#else
  int difference = -1;
  for (int i = 0; i < n; ++i) {
    if (t[j + i] == plan.query[i]) continue;
    if (difference >= 0 || i < plan.firstNearPosition) return kRejected;
    difference = i;
  }
  if (difference < 0) return exactWindowScore(plan, t, length, j);
  if (difference < n - 1 && isAsciiPunctuation(t[j + difference])) return kRejected;
  return searchWeight(n - difference);
#endif
}

// Scores the windows of entries [first, last) that hold the query's exact prefix of `prefix` units:
// the whole query for an exact-only search (a query of one or two units, or whole words asked
// for), or all but its last unit when that unit alone may differ (kNearLast: a query of three to
// five units). Only the windows that can make a difference are scored: exact windows next to a
// possible word border (isBorderUnit) on either side, the first exact window of each entry, since
// every other one scores 0 (and whole words never accept one), and the first window of each entry
// that differs in its last unit, since all of those score the same. Windows that start inside a
// group are dropped first.
template <bool kOneUnit, bool kNearLast>
void scanPrefixWindows(const EntryTable& table, const char16_t* base, const QueryPlan& plan,
                       int first, int last, EntryScore* best) {
  const int n = plan.n;
  const int prefix = kNearLast ? n - 1 : n;
  const std::uint32_t* const start = table.start.data();
  const char16_t* at = base + start[first];
  const char16_t* const end = base + start[last];
  if (end - at < n) return;
  const char16_t* const lastStart = end - n;
  const int nearScore = searchWeight(1);
  int entry = first;
  // Scores the window at `position`, exact or differing in its last unit; a window that is not
  // `real` scores nothing. Positions come in increasing order, most often within the entry or the
  // next.
  auto score = [&](std::uint32_t position, bool real, bool exact) __attribute__((always_inline)) {
    entry += start[entry + 1] <= position;
    if (start[entry + 1] <= position) [[unlikely]] {
      do ++entry;
      while (start[entry + 1] <= position);
    }
    const int before =
        position == start[entry] ? int{kCodeEntryStart} : int{kUnitCodes[base[position - 1]]};
    const int after = kUnitCodes[base[position + n]];
    // Without a branch: a slot of 0 scores kRejected.
    int windowScore = plan.exactScores[scoreSlot(before, after) & -static_cast<int>(real)];
    if constexpr (kNearLast) {
      // Differing in its last unit, the window must not take in the entry's terminator.
      const bool fits = position + n < start[entry + 1];
      const int near = real & fits ? nearScore : kRejected;
      windowScore += (near - windowScore) & -static_cast<int>(!exact);
    }
    best[entry] = static_cast<EntryScore>(std::min<int>(best[entry], windowScore));
  };
  // Scores every window in [from, to) one by one.
  auto scanUnits = [&](const char16_t* from, const char16_t* to) {
    for (; from < to; ++from) {
      const auto position = static_cast<std::uint32_t>(from - base);
      if (!std::equal(from, from + prefix, plan.query.data()) || isInGroup(table, position))
        continue;
      const bool exact = !kNearLast || from[prefix] == plan.query[prefix];
      score(position, true, exact);
    }
  };
#if defined(__SSE2__)
  // Blocks of 64 positions, each on one word of the bit tables.
  using namespace unit_search_detail;
  const char16_t* const firstBlock =
      base + ((static_cast<std::size_t>(at - base) + 63) & ~std::size_t{63});
  if (firstBlock + 63 <= lastStart) {
    scanUnits(at, firstBlock);
    at = firstBlock;
    const PreparedNeedle needle =
        prepareNeedle(std::u16string_view(plan.query.data(), static_cast<std::size_t>(prefix)));
    const __m128i firstUnit = _mm_set1_epi16(static_cast<short>(needle.units[needle.firstProbe]));
    const __m128i secondUnit = _mm_set1_epi16(static_cast<short>(needle.units[needle.secondProbe]));
    const __m128i lastUnit = _mm_set1_epi16(static_cast<short>(plan.query[n - 1]));
    const __m128i terminator = _mm_setzero_si128();
    // A prefix of up to four units is compared whole here, its units besides the probes one vector
    // compare each; a longer one (whole words only, no first windows needed) at each visit.
    const bool compareAtVisit = prefix > 4;
    std::array<int, 2> otherPositions{};
    int otherCount = 0;
    for (int i = 0; i < prefix && !compareAtVisit; ++i) {
      if (i != needle.firstProbe && i != needle.secondProbe) otherPositions[otherCount++] = i;
    }
    __m128i otherUnits[2] = {};
    for (int k = 0; k < otherCount; ++k)
      otherUnits[k] = _mm_set1_epi16(static_cast<short>(plan.query[otherPositions[k]]));
    const WholeCompare whole(needle);
    auto unitMask64 = [&](const char16_t* from, __m128i unit) __attribute__((always_inline)) {
      return unitMask(from, unit) | std::uint64_t{unitMask(from + 32, unit)} << 32;
    };
    auto prefixAt = [&](const char16_t* from) __attribute__((always_inline)) {
      if constexpr (kOneUnit) return unitMask64(from, firstUnit);
      std::uint64_t hits = probeHits(from, needle, firstUnit, secondUnit) |
                           std::uint64_t{probeHits(from + 32, needle, firstUnit, secondUnit)} << 32;
      return hits;
    };
    // The windows among the hits of prefixAt that hold the whole prefix.
    auto wholePrefix = [&](const char16_t* from, std::uint64_t hits)
        __attribute__((always_inline)) {
      for (int k = 0; k < otherCount; ++k)
        hits &= unitMask64(from + otherPositions[k], otherUnits[k]);
      return hits;
    };
    const std::uint64_t* const groupBits = table.inGroup.data();
    const std::uint64_t* const borderBits = table.borderBits.data();
    // The first windows of each entry after the terminators in `ends` (and the block's first unless
    // the entry open at the block's start had one visited): subtracting a bit at each entry's start
    // borrows up to the entry's first window (or its terminator). `openVisited` moves on to the
    // entry open at the block's end.
    auto firstOfEntries = [](std::uint64_t windows, std::uint64_t ends, std::uint64_t & openVisited)
        __attribute__((always_inline)) {
      const std::uint64_t stops = windows | ends;
      const std::uint64_t firsts = ((stops - (ends << 1 | (openVisited ^ 1))) ^ stops) & windows;
      // The bits above the last terminator (all of them when there is none), without a branch.
      const std::uint64_t throughLastEnd =
          (~std::uint64_t{0} >> __builtin_clzll(ends | 1)) & -std::uint64_t{ends != 0};
      openVisited = (openVisited & (ends == 0)) | ((windows & ~throughLastEnd) != 0);
      return firsts;
    };
    std::uint64_t exactVisited = 0;  // 1 once an exact window of the open entry was visited
    std::uint64_t nearVisited = 0;   // the same for a window differing in its last unit
    for (; at + 63 <= lastStart; at += 64) {
      // Most blocks hold no hit: a tight loop passes them.
      std::uint64_t hits = 0;
      while ((hits = prefixAt(at)) == 0 && at + 127 <= lastStart) {
        at += 64;
        exactVisited = nearVisited = 0;  // an entry may have ended in the block passed
      }
      if (hits == 0) {
        exactVisited = nearVisited = 0;
        continue;
      }
      const auto offset = static_cast<std::uint32_t>(at - base);
      const std::size_t word = offset / 64;
      hits = wholePrefix(at, hits) & ~groupBits[word];
      std::uint64_t near = 0;
      if constexpr (kNearLast) {
        const std::uint64_t lastAgrees = unitMask64(at + prefix, lastUnit);
        near = hits & ~lastAgrees;
        hits &= lastAgrees;
      }
      const std::uint64_t borderBefore = borderBits[word] << 1 | borderBits[word - 1] >> 63;
      const std::uint64_t borderAfter = borderBits[word] >> n | borderBits[word + 1] << (64 - n);
      std::uint64_t visits = hits & (borderBefore | borderAfter);
      if (!plan.wholeWord) {
        const std::uint64_t ends = unitMask64(at, terminator);
        visits |= firstOfEntries(hits, ends, exactVisited);
        if constexpr (kNearLast) near = firstOfEntries(near, ends, nearVisited);
      }
      const std::uint64_t exactVisits = visits;
      visits |= near;
      // The visits one and then two at a time, each without a branch on whether it is there, so
      // that the loop's length varies less from block to block.
      auto visitLowest = [&]() __attribute__((always_inline)) {
        const std::uint32_t bit = __builtin_ctzll(visits | 1ull << 63);
        const std::uint32_t position = offset + bit;
        const bool verified = !compareAtVisit || whole.agreesAt(base + position);
        score(position, (visits != 0) & verified, (exactVisits >> bit) & 1);
        visits &= visits - 1;
      };
      visitLowest();
      while (visits != 0) {
        visitLowest();
        visitLowest();
      }
    }
  }
#endif
  scanUnits(at, lastStart + 1);
}

// Scores the windows of entries [first, last) that can be accepted.
void scanEntries(const EntryTable& table, const char16_t* base, const QueryPlan& plan, int first,
                 int last, EntryScore* best) {
  if (plan.exactPrefix == plan.n) {
    return plan.n == 1 ? scanPrefixWindows<true, false>(table, base, plan, first, last, best)
                       : scanPrefixWindows<false, false>(table, base, plan, first, last, best);
  }
  if (plan.exactPrefix == plan.n - 1 && plan.n <= 5) {
    return scanPrefixWindows<false, true>(table, base, plan, first, last, best);
  }
  const char16_t* begin = base + table.start[first];
  const char16_t* end = base + table.start[last];
  int entry = first;
  // Inlined into the search loops: a frequent prefix has tens of thousands of hits.
  auto scoreAt = [&](const char16_t* window) __attribute__((always_inline)) {
    const auto position = static_cast<std::uint32_t>(window - base);
    entry += table.start[entry + 1] <= position;
    if (table.start[entry + 1] <= position) [[unlikely]] {
      do ++entry;
      while (table.start[entry + 1] <= position);
    }
    const std::uint32_t j = position - table.start[entry];
    const std::uint32_t length = entryLength(table, entry);
    if (j + plan.n > length || best[entry] == kBestScore) return;
    const int score = scoreWindow(plan, base + table.start[entry], length, j);
    // The group test is the dearer one and only matters when the window would do better.
    if (score < best[entry] && !isInGroup(table, position))
      best[entry] = static_cast<EntryScore>(score);
  };
  const std::u16string_view query(plan.query.data(), static_cast<std::size_t>(plan.n));
  if (plan.exactPrefix > 0) {
    forEachOccurrence(begin, end, prepareNeedle(query.substr(0, plan.exactPrefix)), scoreAt);
  } else {
    forEachVoteCandidate(begin, end, prepareVoteProbes(query), scoreAt);
  }
}

}  // namespace

const std::vector<RankedEntry>& rankEntries(const EntryTable& table, std::u16string_view query,
                                            bool matchCase, bool matchWholeWord,
                                            SearchCallback progress, SearchBuffers& buffers) {
  const QueryPlan plan = planQuery(query, matchCase, matchWholeWord);
  const char16_t* text = matchCase ? table.text.data() : table.foldedText.data();
  std::vector<EntryScore>& best = buffers.best;
  best.assign(kRankGroups * kRankGroupSize, kRejected);

  for (int first = 0; first < kEntryCount; first += kEntriesPerProgressReport) {
    if (first > 0 && progress != nullptr) progress(-(100 * first / kEntryCount), 0, nullptr);
    const int last = std::min(first + kEntriesPerProgressReport, kEntryCount);
    if (plan.n > 0) scanEntries(table, text, plan, first, last, best.data());
  }

  // Ascending score, equal scores in entry order: a counting sort over the few possible scores,
  // rejected entries counted in a last bucket and cut off.
  // Groups of entries that are all rejected are passed over.
  std::array<int, kScoreBuckets + 2> bucketStart{};
  for (int group = 0; group < kRankGroups; ++group) {
    if (!anyAccepted(best.data() + group * kRankGroupSize)) continue;
    for (int entry = group * kRankGroupSize; entry < (group + 1) * kRankGroupSize; ++entry)
      ++bucketStart[scoreBucket(best[entry]) + 1];
  }
  for (int b = 0; b <= kScoreBuckets; ++b) bucketStart[b + 1] += bucketStart[b];
  const int accepted = bucketStart[kScoreBuckets];
  std::vector<RankedEntry>& ranked = buffers.ranked;
  ranked.resize(accepted + 1);  // the last place takes every rejected entry in turn
  for (int group = 0; group < kRankGroups; ++group) {
    if (!anyAccepted(best.data() + group * kRankGroupSize)) continue;
    for (int entry = group * kRankGroupSize; entry < (group + 1) * kRankGroupSize; ++entry) {
      const int bucket = scoreBucket(best[entry]);
      ranked[bucketStart[bucket]] = {entry, best[entry]};
      bucketStart[bucket] += bucket != kScoreBuckets;
    }
  }
  ranked.resize(accepted);
  return ranked;
}

std::vector<RankedEntry> rankEntries(const EntryTable& table, std::u16string_view query,
                                     bool matchCase, bool matchWholeWord, SearchCallback progress) {
  SearchBuffers buffers;
  rankEntries(table, query, matchCase, matchWholeWord, progress, buffers);
  return std::move(buffers.ranked);
}

void searchDictionary(const EntryTable& table, std::u16string_view query, bool matchCase,
                      bool matchWholeWord, SearchCallback callback, SearchBuffers& buffers) {
  for (const RankedEntry& result :
       rankEntries(table, query, matchCase, matchWholeWord, callback, buffers)) {
    callback(result.entry, entryLength(table, result.entry), entryText(table, result.entry));
  }
  callback(kSearchEndReport, 0, nullptr);
}

void searchDictionary(const EntryTable& table, std::u16string_view query, bool matchCase,
                      bool matchWholeWord, SearchCallback callback) {
  SearchBuffers buffers;
  searchDictionary(table, query, matchCase, matchWholeWord, callback, buffers);
}

}  // namespace qvdict::dictionary
