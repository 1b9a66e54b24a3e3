// What a search is asked for, worked out once: the query as the windows are compared with it,
// where it may differ, and the score of an exact window by the units around it.
//
// A window can only be accepted when it holds the query exactly or with one differing unit in the
// last positions (two differences always cost more than any threshold). Exact windows score by
// the unit in front of them and the unit after them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dictionary/matcher.h"
#include "dictionary/unit_search.h"

namespace qvdict::dictionary {

inline constexpr int kRejected = 0x7FFF;  // above every accepted score; fits the per-entry scores
using EntryScore = std::int16_t;          // an entry's best score so far: -6 .. 250 or kRejected
inline constexpr int kBestScore = -6;     // no window scores lower
inline constexpr char16_t kLeftWhiteLenticularBracket = 0x3016;
inline constexpr char16_t kLeftTortoiseShellBracket = 0x3014;
inline constexpr char16_t kRightTortoiseShellBracket = 0x3015;
inline constexpr char16_t kJapaneseFrom = 12000;

// A differing entry unit in this set rejects the window unless it is the query's last position.
inline bool isAsciiPunctuation(char16_t unit) {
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

inline constexpr auto kUnitCodes = [] {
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
  // The two positions of that part that a scan tests first (the same one twice for a part of one
  // unit): its two rarest units, or after pickPrefixProbes the pair that hits the fewest blocks of
  // the text. With nearByEntry, the scan holds the whole query exactly, and they are picked from
  // all of it.
  std::array<int, 2> prefixProbes{};
  // For a near-last plan: whether the windows that differ in their last unit are looked for entry
  // by entry (chooseNearScan, window_scan.h).
  bool nearByEntry = false;
  // By the codes around the window (scoreSlot); slot 0, for no window, holds kRejected.
  std::array<std::int16_t, 1 + kCodes * kCodes> exactScores{kRejected};
};

// The plan of a query as typed; a query ends at its first U+0000 and only its first
// kMaxQueryLength units count.
QueryPlan planQuery(std::u16string_view query, bool matchCase, bool matchWholeWord);

// Picks the prefix probes of a plan with an exact part of three units or more (the whole query
// with nearByEntry, so after chooseNearScan) by trying the pairs of the part's four rarest units
// on a sample of the text [begin, end) of `text` (the text a search scans, up to the last entry's
// terminator): units that are rare alone can be common together, such as "(" and ")" two apart,
// in every "(1)", "(n)" and "(P)". A text too short to sample leaves the probes as they are.
void pickPrefixProbes(QueryPlan& plan, const char16_t* text, std::uint32_t begin,
                      std::uint32_t end);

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

}  // namespace qvdict::dictionary
