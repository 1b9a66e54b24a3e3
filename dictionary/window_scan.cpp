// The search does not slide the query along every position of every entry. When the part in
// front of the positions that may differ is at least half the query, only the windows that hold
// that part exactly are scored (the whole query for exact-only searches); otherwise only those
// that agree with at least five of six of the query's rarest units. When nearly every entry holds
// the part in front of a last unit that may differ, the windows that differ there are found entry
// by entry instead, after the exact ones.
#include "dictionary/window_scan.h"

#include <algorithm>
#include <array>

#include "dictionary/probe_blocks.h"

namespace qvdict::dictionary {

namespace {

// Moves `entry` on to the entry that holds `position`. Positions come in increasing order, most
// often within the entry or the next: one step is taken without a branch.
inline void moveToEntryOf(const std::uint32_t* start, std::size_t& entry, std::uint32_t position) {
  entry += start[entry + 1] <= position;
  if (start[entry + 1] <= position) [[unlikely]] {
    do ++entry;
    while (start[entry + 1] <= position);
  }
}

// The query's first `length` units (the exact prefix, or all of it), with the plan's probes.
PreparedNeedle prefixNeedle(const QueryPlan& plan, int length) {
  PreparedNeedle needle =
      prepareNeedle(std::u16string_view(plan.query.data(), static_cast<std::size_t>(length)));
  needle.firstProbe = plan.prefixProbes[0];
  needle.secondProbe = plan.prefixProbes[1];
  return needle;
}

// Scores the windows of entries [first, last) that hold the query's exact prefix of `prefix` units:
// the whole query for an exact-only search (a query of one or two units, or whole words asked
// for), or all but its last unit when that unit alone may differ (kNearLast: a query of three to
// five units). Only the windows that can make a difference are scored: exact windows next to a
// possible word border (isBorderUnit) on either side, the first exact window of each entry, since
// every other one scores 0 (and whole words never accept one), and, in an entry whose first window
// differs in its last unit, that window, since all of those score the same and every exact one
// scores better. Windows that start inside a group are dropped first. A prefix of up to four units
// is compared whole in its blocks; a longer one (kCompareAtVisit: whole words only, which need no
// first windows) at each visit.
//
// Hits away from every border all score 0, and a hit next to one scores 0 or better: the first
// hits of the entries are needed only in blocks where some hit is away from the borders. For a
// query that nearly always stands next to a border (kFirstsWhereAway: one that starts with
// punctuation, such as "(" after a blank or "/"), blocks without a hit away from them skip the
// first hits, and the open entry then counts as not visited (at worst it is visited once more in
// a later block). For other queries that test would be a branch taken at random.
//
// Each variant stays a function of its own: inlined into its caller, the near-last scan kept
// fewer of its values in registers ("ing" 3 to 5 % slower).
template <bool kOneUnit, bool kNearLast, bool kCompareAtVisit, bool kFirstsWhereAway>
__attribute__((noinline)) void scanPrefixWindows(const EntryTable& table, const char16_t* base,
                                                 const QueryPlan& plan, int first, int last,
                                                 EntryScore* best) {
  const int n = kOneUnit ? 1 : plan.n;  // a constant where it can be
  const int prefix = kNearLast ? n - 1 : n;
  const std::uint32_t* const start = table.start.data();
  const char16_t* at = base + start[first];
  const char16_t* const end = base + start[last];
  if (end - at < n) return;
  const char16_t* const lastStart = end - n;
  const int nearScore = searchWeight(1);
  auto entry = static_cast<std::size_t>(first);  // unsigned: an index without widening
  // Scores the window at `position`, exact or differing in its last unit; a window that is not
  // `real` scores nothing. Positions come in increasing order. The values are copied in, so that
  // they stay in registers across the stores to `best`.
  const std::int16_t* const exactScores = plan.exactScores.data();
  auto score = [&entry, best, start, base, n, exactScores, nearScore ](
      std::uint32_t position, bool real, bool exact) __attribute__((always_inline)) {
    moveToEntryOf(start, entry, position);
    const int before =
        position == start[entry] ? int{kCodeEntryStart} : int{kUnitCodes[base[position - 1]]};
    const int after = kUnitCodes[base[position + n]];
    // Without a branch: a slot of 0 scores kRejected.
    int windowScore = exactScores[scoreSlot(before, after) & -static_cast<int>(real)];
    if constexpr (kNearLast) {
      // Differing in its last unit, the window must not take in the entry's terminator.
      const bool fits = position + n < start[entry + 1];
      const int near = kRejected + ((nearScore - kRejected) & -static_cast<int>(real & fits));
      windowScore += (near - windowScore) & -static_cast<int>(!exact);
    }
    best[entry] = static_cast<EntryScore>(std::min<int>(best[entry], windowScore));
  };
  // Scores every window in [from, to) one by one.
  auto scanUnits = [&](const char16_t* from, const char16_t* to) __attribute__((always_inline)) {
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
    const PreparedNeedle needle = prefixNeedle(plan, prefix);
    const __m128i firstUnit = _mm_set1_epi16(static_cast<short>(needle.units[needle.firstProbe]));
    const __m128i lastUnit = _mm_set1_epi16(static_cast<short>(plan.query[n - 1]));
    // The prefix's units besides the probes, one vector compare each.
    std::array<int, 2> otherPositions{};
    int otherCount = 0;
    for (int i = 0; i < prefix && !kCompareAtVisit; ++i) {
      if (i != needle.firstProbe && i != needle.secondProbe) otherPositions[otherCount++] = i;
    }
    __m128i otherUnits[2] = {};
    for (int k = 0; k < otherCount; ++k)
      otherUnits[k] = _mm_set1_epi16(static_cast<short>(plan.query[otherPositions[k]]));
    const WholeCompare whole(needle);
    auto unitMask64 = [&](const char16_t* from, __m128i unit) __attribute__((always_inline)) {
      return unitMask(from, unit) | std::uint64_t{unitMask(from + 32, unit)} << 32;
    };
    // The windows among a block's probe hits that hold the whole prefix.
    auto wholePrefix = [&](const char16_t* from, std::uint64_t hits)
        __attribute__((always_inline)) {
      for (int k = 0; k < otherCount && !kOneUnit; ++k)
        hits &= unitMask64(from + otherPositions[k], otherUnits[k]);
      return hits;
    };
    const UnitBits* const bits = table.bits.data();
    const __m128i terminator = _mm_setzero_si128();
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
    std::uint64_t nearVisited = 0;   // the same for any window, exact or differing in its last unit
    // The block at `block`, whose probe hits are `hits` (not 0).
    auto visitBlock = [&](const char16_t* block, std::uint64_t hits)
        __attribute__((always_inline)) {
      const auto offset = static_cast<std::uint32_t>(block - base);
      const UnitBits* const blockBits = bits + offset / 64;
      hits = wholePrefix(block, hits) & ~blockBits->inGroup;
      std::uint64_t near = 0;
      if constexpr (kNearLast) {
        const std::uint64_t lastAgrees = unitMask64(block + prefix, lastUnit);
        near = hits & ~lastAgrees;
        hits &= lastAgrees;
      }
      const std::uint64_t border = blockBits->border;
      const std::uint64_t borderBefore = border << 1 | blockBits[-1].border >> 63;
      const std::uint64_t borderAfter = border >> n | blockBits[1].border << (64 - n);
      std::uint64_t visits = hits & (borderBefore | borderAfter);
      if (!plan.wholeWord) {
        // With kFirstsWhereAway, only where some hit is away from the borders.
        const bool lookForFirsts = !kFirstsWhereAway || (hits & ~visits) != 0;
        // The terminators: from the end bits, or for one unit from the block's units, which are at
        // hand there (the load made "(" and "e" 9 to 16 % slower, the compare costs little).
        const std::uint64_t ends = kOneUnit ? unitMask64(block, terminator) : blockBits->end;
        if (lookForFirsts) {
          visits |= firstOfEntries(hits, ends, exactVisited);
        } else {
          exactVisited = 0;
        }
        // A window that differs is needed only where its entry's first window is one: an exact
        // window always scores better.
        if constexpr (kNearLast) near &= firstOfEntries(near | hits, ends, nearVisited);
      }
      const std::uint64_t exactVisits = visits;
      visits |= near;
      // The visits one and then two at a time, each without a branch on whether it is there, so
      // that the loop's length varies less from block to block.
      // A visit known to be there (kThere) needs no guard.
      auto visitLowest = [&]<bool kThere>() __attribute__((always_inline)) {
        const std::uint32_t bit = __builtin_ctzll(kThere ? visits : visits | 1ull << 63);
        const std::uint32_t position = offset + bit;
        const bool verified = !kCompareAtVisit || whole.agreesAt(base + position);
        score(position, (kThere || visits != 0) & verified, (exactVisits >> bit) & 1);
        visits &= visits - 1;
      };
      visitLowest.template operator()<false>();
      while (visits != 0) {
        visitLowest.template operator()<true>();
        visitLowest.template operator()<false>();
      }
    };
    if constexpr (kOneUnit) {
      // A single unit is most often a frequent letter, in nearly every block: a tight loop passes
      // the few blocks without a hit.
      for (; at + 63 <= lastStart; at += 64) {
        std::uint64_t hits = 0;
        while ((hits = unitMask64(at, firstUnit)) == 0 && at + 127 <= lastStart) {
          at += 64;
          exactVisited = nearVisited = 0;  // an entry may have ended in the block passed
        }
        if (hits == 0) {
          exactVisited = nearVisited = 0;
          continue;
        }
        visitBlock(at, hits);
      }
    } else {
      // A longer prefix is in some blocks and not in others, at random: batches of blocks are
      // first tested for hits without a branch on each, then the blocks with hits taken in turn.
      constexpr int kBatchBlocks = 16;
      const ProbeBlocks probesOfBlocks = probeBlocks();
      const ProbePair probePair = {
          {needle.firstProbe, needle.secondProbe},
          {needle.units[needle.firstProbe], needle.units[needle.secondProbe]}};
      while (at + 63 <= lastStart) {
        const int blocks =
            static_cast<int>(std::min<std::ptrdiff_t>((lastStart - at + 1) / 64, kBatchBlocks));
        std::array<std::uint64_t, kBatchBlocks> blockHits;
        std::uint64_t withHits = probesOfBlocks(at, blocks, probePair, blockHits.data());
        int previous = -1;
        for (; withHits != 0; withHits &= withHits - 1) {
          const int k = __builtin_ctzll(withHits);
          // An entry may have ended in a block passed over.
          const std::uint64_t sameEntry = -std::uint64_t{k == previous + 1};
          exactVisited &= sameEntry;
          nearVisited &= sameEntry;
          previous = k;
          visitBlock(at + 64 * k, blockHits[k]);
        }
        const std::uint64_t lastBlockTaken = -std::uint64_t{previous == blocks - 1};
        exactVisited &= lastBlockTaken;
        nearVisited &= lastBlockTaken;
        at += 64 * blocks;
      }
    }
  }
#endif
  scanUnits(at, lastStart + 1);
}

// Whether entry `entry` has a window that holds the exact prefix of a near-last plan, fits in the
// entry and starts outside a group: 8 positions at a time with the prefix probes, each hit then
// compared whole.
__attribute__((always_inline)) inline bool holdsPrefixWindow(const EntryTable& table,
                                                             const char16_t* base,
                                                             const QueryPlan& plan,
                                                             const PreparedNeedle& needle,
                                                             int entry) {
  const std::uint32_t first = table.start[entry];
  // The last position where a window fits: its n units end before the terminator.
  const std::int64_t lastFit = std::int64_t{table.start[entry + 1]} - 1 - plan.n;
  std::int64_t position = first;
#if defined(__SSE2__)
  // The loads reach at most 16 units past a fitting position: into the next entry, or the table's
  // tail after the last one.
  using namespace unit_search_detail;
  const WholeCompare whole(needle);
  auto holdsAt = [&](std::uint32_t window) {
    return whole.agreesAt(base + window) && !isInGroup(table, window);
  };
  const __m128i firstUnit = _mm_set1_epi16(static_cast<short>(needle.units[needle.firstProbe]));
  const __m128i secondUnit = _mm_set1_epi16(static_cast<short>(needle.units[needle.secondProbe]));
  for (; position <= lastFit; position += 8) {
    const char16_t* at = base + position;
    auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi16(loadUnits(at + needle.firstProbe), firstUnit),
                      _mm_cmpeq_epi16(loadUnits(at + needle.secondProbe), secondUnit))));
    // Only the positions where a window fits, without a branch.
    mask &= (4u << (2 * std::min<std::int64_t>(lastFit - position, 7))) - 1;
    for (; mask != 0; mask &= mask - 1) {
      if (holdsAt(static_cast<std::uint32_t>(position + __builtin_ctz(mask) / 2))) return true;
      mask &= mask - 1;  // the pair of bits of one position
    }
  }
#else
  const int prefix = plan.n - 1;
  for (; position <= lastFit; ++position) {
    if (std::equal(base + position, base + position + prefix, needle.units.data()) &&
        !isInGroup(table, static_cast<std::uint32_t>(position)))
      return true;
  }
#endif
  return false;
}

// The windows of a near-last plan that differ in their last unit, entry by entry: each entry that
// holds no exact window (scored before) scores the near score when it has a window of the exact
// prefix at all, since that window's last unit then differs.
void scoreNearByEntry(const EntryTable& table, const char16_t* base, const QueryPlan& plan,
                      int first, int last, EntryScore* best) {
  const PreparedNeedle needle = prepareNeedle({plan.query.data(), std::size_t(plan.n - 1)});
  // The entries still rejected, found 8 at a time.
  for (int group = first; group < last; group += 8) {
    std::uint32_t rejected = 0;
    const int count = std::min(8, last - group);
    for (int k = 0; k < count; ++k) rejected |= std::uint32_t{best[group + k] == kRejected} << k;
    for (; rejected != 0; rejected &= rejected - 1) {
      const int entry = group + __builtin_ctz(rejected);
      if (holdsPrefixWindow(table, base, plan, needle, entry))
        best[entry] = static_cast<EntryScore>(searchWeight(1));
    }
  }
}

// scanPrefixWindows with kFirstsWhereAway for a query that starts with punctuation.
template <bool kOneUnit, bool kNearLast, bool kCompareAtVisit>
void scanPrefixWindowsOf(const EntryTable& table, const char16_t* base, const QueryPlan& plan,
                         int first, int last, EntryScore* best) {
  if (isAsciiPunctuation(plan.query[0])) {
    scanPrefixWindows<kOneUnit, kNearLast, kCompareAtVisit, true>(table, base, plan, first, last,
                                                                  best);
  } else {
    scanPrefixWindows<kOneUnit, kNearLast, kCompareAtVisit, false>(table, base, plan, first, last,
                                                                   best);
  }
}

}  // namespace

void chooseNearScan(QueryPlan& plan, const EntryTable& table, const char16_t* base) {
  // Entry by entry when the prefix is in seven entries of eight of an even sample of 64. Most
  // prefixes are not: the count stops at the ninth entry without one.
  constexpr int kSample = 64;
  plan.nearByEntry = false;
  if (plan.exactPrefix != plan.n - 1 || plan.n > 4) return;
  const PreparedNeedle needle = prepareNeedle({plan.query.data(), std::size_t(plan.n - 1)});
  int without = 0;
  for (int k = 0; k < kSample; ++k) {
    if (!holdsPrefixWindow(table, base, plan, needle, k * (table.entryCount / kSample)) &&
        ++without > kSample / 8)
      return;
  }
  plan.nearByEntry = true;
}

void scanEntries(const EntryTable& table, const char16_t* base, const QueryPlan& plan, int first,
                 int last, EntryScore* best) {
  if (plan.exactPrefix == plan.n) {
    if (plan.n == 1)
      return scanPrefixWindowsOf<true, false, false>(table, base, plan, first, last, best);
    if (plan.n <= 4)
      return scanPrefixWindows<false, false, false, false>(table, base, plan, first, last, best);
    return scanPrefixWindows<false, false, true, false>(table, base, plan, first, last, best);
  }
  if (plan.exactPrefix == plan.n - 1 && plan.nearByEntry) {
    // The exact windows of the whole query first.
    scanPrefixWindowsOf<false, false, false>(table, base, plan, first, last, best);
    return scoreNearByEntry(table, base, plan, first, last, best);
  }
  if (plan.exactPrefix == plan.n - 1 && plan.n <= 5)
    return scanPrefixWindowsOf<false, true, false>(table, base, plan, first, last, best);
  const char16_t* begin = base + table.start[first];
  const char16_t* end = base + table.start[last];
  auto entry = static_cast<std::size_t>(first);  // unsigned: an index without widening
  // Inlined into the search loops: a frequent prefix has tens of thousands of hits.
  auto scoreAt = [&](const char16_t* window) __attribute__((always_inline)) {
    const auto position = static_cast<std::uint32_t>(window - base);
    moveToEntryOf(table.start.data(), entry, position);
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
    forEachOccurrence(begin, end, prefixNeedle(plan, plan.exactPrefix), scoreAt);
  } else {
    forEachVoteCandidate(begin, end, prepareVoteProbes(query), scoreAt);
  }
}

}  // namespace qvdict::dictionary
