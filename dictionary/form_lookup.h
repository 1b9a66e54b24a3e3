// The entries a conjugated query comes from: its dictionary forms (word_forms.h) looked up by
// headword and reading, each kept only where the entry's part-of-speech tags allow the form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/entry_store.h"

namespace qvdict::dictionary {

// Every entry by its headword and by its reading, as written in the table's folded text: an open
// hash table of entry * 2 (headword) or entry * 2 + 1 (reading), -1 for a free slot. Made for one
// table when first needed.
struct HeadwordIndex {
  const EntryTable* table = nullptr;
  std::vector<std::int32_t> slots;
};

// A word found for a query: its entry and what was recognised ("polite past"; empty for a word
// that is the query as it stands).
struct FormMatch {
  std::int32_t entry;
  std::u16string description;
};

// For a query with Japanese text: the entries whose headword or reading is the query and the
// entries of its dictionary forms. Common words first; within them and within the others, the
// query's own words, then its forms, fewer endings first; then the entry order; each entry once.
// Nothing for other queries. The index is made on the first call for a table.
std::vector<FormMatch> entriesOfWordForms(const EntryTable& table, std::u16string_view query,
                                          HeadwordIndex& index);

}  // namespace qvdict::dictionary
