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
                                            ProgressCallback progress, SearchBuffers& buffers) {
  QueryPlan plan = planQuery(query, matchCase, matchWholeWord);
  const char16_t* text = matchCase ? table.text.data() : table.foldedText.data();
  chooseNearScan(plan, table, text);
  const int count = table.entryCount;
  pickPrefixProbes(plan, text, table.start[0], table.start[count]);
  const int groups = (count + kRankGroupSize - 1) / kRankGroupSize;
  std::vector<EntryScore>& best = buffers.best;
  best.assign(groups * kRankGroupSize, kRejected);

  const int step = entriesPerProgressReport(count);
  for (int first = 0; first < count; first += step) {
    if (first > 0 && progress != nullptr)
      progress(static_cast<int>(std::int64_t{100} * first / count));
    const int last = std::min(first + step, count);
    if (plan.n > 0) scanEntries(table, text, plan, first, last, best.data());
  }

  // Ascending score, equal scores in entry order: a counting sort over the few possible scores,
  // rejected entries counted in a last bucket and cut off.
  // Groups of entries that are all rejected are passed over.
  std::array<int, kScoreBuckets + 2> bucketStart{};
  for (int group = 0; group < groups; ++group) {
    if (!anyAccepted(best.data() + group * kRankGroupSize)) continue;
    for (int entry = group * kRankGroupSize; entry < (group + 1) * kRankGroupSize; ++entry)
      ++bucketStart[scoreBucket(best[entry]) + 1];
  }
  for (int b = 0; b <= kScoreBuckets; ++b) bucketStart[b + 1] += bucketStart[b];
  const int accepted = bucketStart[kScoreBuckets];
  std::vector<RankedEntry>& ranked = buffers.ranked;
  ranked.resize(accepted + 1);  // the last place takes every rejected entry in turn
  for (int group = 0; group < groups; ++group) {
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
                                     bool matchCase, bool matchWholeWord,
                                     ProgressCallback progress) {
  SearchBuffers buffers;
  rankEntries(table, query, matchCase, matchWholeWord, progress, buffers);
  return std::move(buffers.ranked);
}

void reportResults(const EntryTable& table, const std::vector<RankedEntry>& ranked,
                   SearchCallback callback) {
  for (const RankedEntry& result : ranked)
    callback(result.entry, entryLength(table, result.entry), entryText(table, result.entry));
  callback(kSearchEndReport, 0, nullptr);
}

namespace {

// The one-channel form sends progress as the negated percentage, which stays clear of the entry
// numbers only while the table is small (see searchDictionary in the header).
thread_local SearchCallback tOneChannel = nullptr;
void progressAsCode(int percent) { tOneChannel(-percent, 0, nullptr); }

}  // namespace

void searchDictionary(const EntryTable& table, std::u16string_view query, bool matchCase,
                      bool matchWholeWord, SearchCallback callback, SearchBuffers& buffers) {
  tOneChannel = callback;
  reportResults(table,
                rankEntries(table, query, matchCase, matchWholeWord, progressAsCode, buffers),
                callback);
}

void searchDictionary(const EntryTable& table, std::u16string_view query, bool matchCase,
                      bool matchWholeWord, SearchCallback callback) {
  SearchBuffers buffers;
  searchDictionary(table, query, matchCase, matchWholeWord, callback, buffers);
}

}  // namespace qvdict::dictionary
