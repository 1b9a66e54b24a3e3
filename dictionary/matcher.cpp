// Ranking the entries a search accepts: each entry's best window score (window_scan.h), then a
// counting sort over the few possible scores.
#include "dictionary/matcher.h"

#include <algorithm>
#include <array>
#include <vector>

#include "dictionary/query_plan.h"
#include "dictionary/window_scan.h"

namespace qvdict::dictionary {

namespace {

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

}  // namespace

const std::vector<RankedEntry>& rankEntries(const EntryTable& table, std::u16string_view query,
                                            bool matchCase, bool matchWholeWord,
                                            SearchCallback progress, SearchBuffers& buffers) {
  QueryPlan plan = planQuery(query, matchCase, matchWholeWord);
  const char16_t* text = matchCase ? table.text.data() : table.foldedText.data();
  chooseNearScan(plan, table, text);
  pickPrefixProbes(plan, text, table.start[0], table.start[kEntryCount]);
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
