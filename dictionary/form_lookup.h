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

// A dictionary form found for a query: its entry and what was recognised ("polite past").
struct FormMatch {
  std::int32_t entry;
  std::u16string description;
};

// The entries of the query's dictionary forms, fewest endings first, then common words first,
// then entry order; each entry once. Nothing for a query without Japanese text. The index is
// made on the first call for a table.
std::vector<FormMatch> entriesOfWordForms(const EntryTable& table, std::u16string_view query,
                                          HeadwordIndex& index);

}  // namespace qvdict::dictionary
