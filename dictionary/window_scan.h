// Finding and scoring the windows of a range of entries that a query's plan can accept.
#pragma once

#include "dictionary/entry_store.h"
#include "dictionary/query_plan.h"

namespace qvdict::dictionary {

// Sets plan.nearByEntry: whether a near-last plan of three or four units looks for the windows
// that differ in their last unit entry by entry, after the exact ones, instead of in the same scan.
// It does when nearly every entry holds the query's exact prefix (such as "/(", which starts every
// gloss): the scan would then take every block, and most entries have such a window near their
// start.
void chooseNearScan(QueryPlan& plan, const EntryTable& table, const char16_t* base);

// Scores the windows of entries [first, last) of the text at `base` (the table's text or its
// folded copy) that can be accepted, lowering best[entry] to each entry's best score. Every entry
// in the range is scanned once.
void scanEntries(const EntryTable& table, const char16_t* base, const QueryPlan& plan, int first,
                 int last, EntryScore* best);

}  // namespace qvdict::dictionary
