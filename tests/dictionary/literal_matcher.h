// The matcher written the slow, obvious way: every window of every entry is scored, and the
// results are ordered by a repeated minimum search. The fast matcher must agree with it on every
// query.
#pragma once

#include <string_view>
#include <vector>

#include "dictionary/entry_store.h"
#include "dictionary/matcher.h"

namespace qvdict::dictionary {

// Scans and orders like the fast matcher's rankEntries, reporting progress to `progress`.
std::vector<RankedEntry> literalRankEntries(const EntryTable& table, std::u16string_view query,
                                            bool matchCase, bool matchWholeWord,
                                            ProgressCallback progress);

// Every report of one search, as the fast matcher's searchDictionary makes them.
void literalSearchDictionary(const EntryTable& table, std::u16string_view query, bool matchCase,
                             bool matchWholeWord, SearchCallback callback);

}  // namespace qvdict::dictionary
