// The matcher: ranks the entries that hold the query, exactly or with one wrong character near
// its end.
//
// Only the first kMaxQueryLength units of a query count. Exact matches score from -6 to 0 by
// how the match sits on the boundaries of an entry line (a whole gloss or reading scores -6);
// a near match scores the weight of its differing position, 100 + 25 * (n - i), and is
// accepted up to the threshold of the query's length. Results come best first, ties in entry
// order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary/entry_store.h"
#include "dictionary/form_lookup.h"

namespace qvdict::dictionary {

inline constexpr int kMaxQueryLength = 15;

// The end report, always the last call of a search's results.
inline constexpr std::int32_t kSearchEndReport = -1;

// Progress is reported every 1000 entries scanned, or every twentieth of the table when that is
// more: 5, 10, ... 95 per cent either way for the handheld's table.
inline constexpr int kEntriesPerProgressReport = 1000;
constexpr int entriesPerProgressReport(int entryCount) {
  return entryCount / 20 > kEntriesPerProgressReport ? (entryCount + 19) / 20
                                                     : kEntriesPerProgressReport;
}

// Receives the results of one search: (entry number, entry length, entry text) for each, best
// first, then (kSearchEndReport, 0, nullptr).
using SearchCallback = void (*)(std::int32_t code, std::uint32_t length, const char16_t* text);

// Receives the share of the table scanned so far, in per cent.
using ProgressCallback = void (*)(int percent);

// Weight of a difference at query position i of an n-unit query is searchWeight(n - i). The
// first position of a 15-unit query weighs 475, more than any query accepts.
constexpr int searchWeight(int slot) { return 100 + 25 * slot; }

// Highest accepted score for a query of n significant units (1 to 15).
constexpr int searchThreshold(int n) { return n <= 2 ? 0 : n <= 5 ? 125 : 251; }

// With match whole word on, a window is accepted only with an exact score of this or lower.
inline constexpr int kWholeWordThreshold = -2;

struct RankedEntry {
  std::int32_t entry;
  std::int32_t score;
};

// The storage a search works in. Kept from one search to the next, it spares each search its
// allocations (and the kernel the freeing and re-faulting of the larger ones).
struct SearchBuffers {
  std::vector<std::int16_t> best;  // each entry's best score so far
  std::vector<RankedEntry> ranked;
  // The full dictionary's search (full_ranking.h): what was recognised of the query in each of
  // the first rows (an empty text for none), and the headword index of its table.
  std::vector<std::u16string> rowNotes;
  HeadwordIndex headwords;
};

// The accepted entries with their best scores, best first, equal scores in entry order. Progress
// reports go to `progress` (when given) as the scan passes each step above. An empty query
// finds nothing. The results are left in `buffers.ranked`, valid until the next search with the
// same buffers.
const std::vector<RankedEntry>& rankEntries(const EntryTable& table, std::u16string_view query,
                                            bool matchCase, bool matchWholeWord,
                                            ProgressCallback progress, SearchBuffers& buffers);

// The same with buffers of its own.
std::vector<RankedEntry> rankEntries(const EntryTable& table, std::u16string_view query,
                                     bool matchCase, bool matchWholeWord,
                                     ProgressCallback progress);

// Reports `ranked` to the callback in order, then the end report.
void reportResults(const EntryTable& table, const std::vector<RankedEntry>& ranked,
                   SearchCallback callback);

// Runs one whole search synchronously with a single channel for every report: progress comes as
// the negated percentage (-5 ... -95), then every result in ranking order, then the end report,
// all before it returns. The query is not changed. Negated percentages are told apart from entry
// numbers only in a table of fewer than 50,000 entries (the handheld's); the program reports
// progress through rankEntries' own channel.
void searchDictionary(const EntryTable& table, std::u16string_view query, bool matchCase,
                      bool matchWholeWord, SearchCallback callback, SearchBuffers& buffers);
void searchDictionary(const EntryTable& table, std::u16string_view query, bool matchCase,
                      bool matchWholeWord, SearchCallback callback);

}  // namespace qvdict::dictionary
