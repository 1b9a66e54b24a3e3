#include "dictionary/form_lookup.h"

#include <algorithm>
#include <bit>

#include "dictionary/kana_fold.h"
#include "dictionary/word_forms.h"

namespace qvdict::dictionary {

namespace {

constexpr std::int32_t kFreeSlot = -1;

std::uint64_t hashOf(std::u16string_view key) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (char16_t unit : key) hash = (hash ^ unit) * 0x100000001B3ull;
  return hash ^ (hash >> 29);
}

// An entry's headword (kind 0) or reading (kind 1) in the folded text; empty when it has none.
std::u16string_view keyOf(const EntryTable& table, std::int32_t entry, int kind) {
  const std::u16string_view line(table.foldedText.data() + table.start[entry],
                                 entryLength(table, entry));
  const std::size_t blank = line.find(u' ');
  if (blank == std::u16string_view::npos) return {};
  if (kind == 0) return line.substr(0, blank);
  if (blank + 1 >= line.size() || line[blank + 1] != u'[') return {};
  const std::size_t close = line.find(u']', blank + 2);
  if (close == std::u16string_view::npos) return {};
  return line.substr(blank + 2, close - blank - 2);
}

void makeIndex(const EntryTable& table, HeadwordIndex& index) {
  index.table = &table;
  // A headword and at most one reading an entry: the table is at most two thirds full.
  const std::size_t size = std::bit_ceil(std::size_t(table.entryCount) * 3 + 16);
  index.slots.assign(size, kFreeSlot);
  for (std::int32_t entry = 0; entry < table.entryCount; ++entry) {
    for (int kind = 0; kind < 2; ++kind) {
      const std::u16string_view key = keyOf(table, entry, kind);
      if (key.empty()) continue;
      std::size_t slot = hashOf(key) & (size - 1);
      while (index.slots[slot] != kFreeSlot) slot = (slot + 1) & (size - 1);
      index.slots[slot] = entry * 2 + kind;
    }
  }
}

bool hasJapanese(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit >= 0x3000; });
}

}  // namespace

// The entries whose headword or reading is `key` (folded) and, unless `classes` is 0, that have
// one of those classes; each once.
std::vector<std::int32_t> entriesOfKey(const EntryTable& table, const HeadwordIndex& index,
                                       std::u16string_view key, WordClasses classes) {
  std::vector<std::int32_t> found;
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t slot = hashOf(key) & mask; index.slots[slot] != kFreeSlot;
       slot = (slot + 1) & mask) {
    const std::int32_t entry = index.slots[slot] / 2;
    if (keyOf(table, entry, index.slots[slot] % 2) != key) continue;
    if (classes != 0 && (wordClassesOf(entryView(table, entry)) & classes) == 0) continue;
    if (std::find(found.begin(), found.end(), entry) == found.end()) found.push_back(entry);
  }
  return found;
}

std::vector<FormMatch> entriesOfWordForms(const EntryTable& table, std::u16string_view query,
                                          HeadwordIndex& index) {
  std::vector<FormMatch> matches;
  if (!hasJapanese(query)) return matches;
  const std::u16string folded = foldKana(query);
  const std::vector<WordForm> forms = dictionaryFormsOf(folded);
  if (index.table != &table) makeIndex(table, index);

  // Common words first; among them and among the others, the words the query is as it stands,
  // then those it is a form of, forms of fewer endings first; then the entry order.
  struct Found {
    std::int32_t entry;
    int form;  // -1: the query as it stands
  };
  std::vector<Found> found;
  auto add = [&found](std::int32_t entry, int form) {
    if (std::none_of(found.begin(), found.end(),
                     [entry](const Found& f) { return f.entry == entry; }))
      found.push_back({entry, form});
  };
  for (std::int32_t entry : entriesOfKey(table, index, folded, 0)) add(entry, -1);
  for (std::size_t k = 0; k < forms.size(); ++k) {
    for (std::int32_t entry :
         entriesOfKey(table, index, foldKana(forms[k].dictionaryForm), forms[k].classes))
      add(entry, static_cast<int>(k));
  }
  std::stable_sort(found.begin(), found.end(), [&table](const Found& a, const Found& b) {
    const bool commonA = isCommonEntry(table, a.entry);
    const bool commonB = isCommonEntry(table, b.entry);
    if (commonA != commonB) return commonA;
    if ((a.form < 0) != (b.form < 0)) return a.form < 0;
    return a.form != b.form ? a.form < b.form : a.entry < b.entry;
  });
  for (const Found& f : found)
    matches.push_back({f.entry, f.form < 0 ? std::u16string() : forms[f.form].description});
  return matches;
}

}  // namespace qvdict::dictionary
