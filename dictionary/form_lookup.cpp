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
  const std::size_t size = std::bit_ceil(std::size_t(table.entryCount) * 4 + 16);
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

std::vector<FormMatch> entriesOfWordForms(const EntryTable& table, std::u16string_view query,
                                          HeadwordIndex& index) {
  std::vector<FormMatch> matches;
  if (!hasJapanese(query)) return matches;
  const std::vector<WordForm> forms = dictionaryFormsOf(foldKana(query));
  if (forms.empty()) return matches;
  if (index.table != &table) makeIndex(table, index);
  const std::size_t mask = index.slots.size() - 1;
  for (const WordForm& form : forms) {
    const std::u16string key = foldKana(form.dictionaryForm);
    std::vector<std::int32_t> found;
    for (std::size_t slot = hashOf(key) & mask; index.slots[slot] != kFreeSlot;
         slot = (slot + 1) & mask) {
      const std::int32_t entry = index.slots[slot] / 2;
      if (keyOf(table, entry, index.slots[slot] % 2) != key) continue;
      if ((wordClassesOf(entryView(table, entry)) & form.classes) == 0) continue;
      const bool seen = std::any_of(matches.begin(), matches.end(),
                                    [entry](const FormMatch& m) { return m.entry == entry; });
      if (!seen && std::find(found.begin(), found.end(), entry) == found.end())
        found.push_back(entry);
    }
    std::sort(found.begin(), found.end(), [&table](std::int32_t a, std::int32_t b) {
      const bool commonA = isCommonEntry(table, a);
      const bool commonB = isCommonEntry(table, b);
      return commonA != commonB ? commonA : a < b;
    });
    for (std::int32_t entry : found) matches.push_back({entry, form.description});
  }
  return matches;
}

}  // namespace qvdict::dictionary
