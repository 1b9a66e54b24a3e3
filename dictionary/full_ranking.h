// The full dictionary's order of a search's results: the same accepted entries and scores as the
// handheld's matcher gives, in an order that puts the everyday word first.
//
// 1. Entries one of whose glosses is the query come first (a "whole-gloss match"). A gloss is
//    compared with its parenthesised notes and tags dropped and without a verb's leading "to "
//    ("(n) (1) water (esp. cool, fresh water)" is "water", "to eat" is "eat"; a query "to eat" is
//    "eat" too). Among them: plain words before those whose gloss is marked slang, archaic,
//    vulgar and the like, then common words (marked "(P)"), then words not written in katakana,
//    then the earlier sense, the earlier gloss within it, the word with more senses, the shorter
//    entry (the order measured best on everyday English words: bench/README.md).
// 2. Then every other accepted entry by its score, and within an equal score common words first,
//    then the shorter entry, then the entry order.
// Before all of them, for a Japanese query, the words whose headword or reading it is, then those
// it is a conjugated form of, each of these with a note of what was recognised (form_lookup.h).
// Without match case the query meets words in either kana, as the table's folded text does
// (kana_fold.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary/entry_store.h"
#include "dictionary/matcher.h"

namespace qvdict::dictionary {

// Whether one of the entry's glosses is the query as described above (ASCII letters compared
// case-blind unless matchCase).
bool isWholeGlossMatch(std::u16string_view line, std::u16string_view query, bool matchCase);

// The score of a row of a word that a Japanese query comes from but that the matcher did not
// accept (the query is not in its line).
inline constexpr std::int32_t kWordFormScore = -7;

// The accepted entries of rankEntries in the full dictionary's order, after the rows of the
// query's dictionary forms; `wholeGlossCount` (when given) receives how many rows lead as
// whole-gloss matches. The results live in `buffers.ranked`, and the notes of the dictionary
// forms' rows in `buffers.rowNotes`, until the next search with the same buffers.
const std::vector<RankedEntry>& rankFullEntries(const EntryTable& table, std::u16string_view query,
                                                bool matchCase, bool matchWholeWord,
                                                ProgressCallback progress, SearchBuffers& buffers,
                                                int* wholeGlossCount = nullptr);

// The search of the chosen dictionary: rankFullEntries for the full one, rankEntries otherwise.
const std::vector<RankedEntry>& rankSearch(const EntryTable& table, std::u16string_view query,
                                           bool matchCase, bool matchWholeWord, bool fullDictionary,
                                           ProgressCallback progress, SearchBuffers& buffers);

}  // namespace qvdict::dictionary
