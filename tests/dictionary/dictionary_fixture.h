// Small dictionaries for tests: the lines given, then filler lines up to the entry count.
#pragma once

#include <string>
#include <vector>

#include "dictionary/entry_store.h"

namespace qvdict::dictionary {

// A line no test query finds.
inline const std::u16string kFillerLine = u"\u30fb";

// The units of a dictionary file: `prefix`, then each line followed by `lineEnd`.
inline std::vector<char16_t> dictionaryUnits(const std::vector<std::u16string>& lines,
                                             std::u16string_view prefix = u"\ufeff",
                                             std::u16string_view lineEnd = u"\r\n") {
  std::vector<char16_t> units(prefix.begin(), prefix.end());
  for (const std::u16string& line : lines) {
    units.insert(units.end(), line.begin(), line.end());
    units.insert(units.end(), lineEnd.begin(), lineEnd.end());
  }
  return units;
}

// A loaded table whose first entries are `lines` and the rest kFillerLine.
inline EntryTable tableOf(std::vector<std::u16string> lines) {
  lines.resize(kEntryCount, kFillerLine);
  EntryTable table;
  splitEntries(dictionaryUnits(lines), table);
  return table;
}

// A loaded table of exactly `lines`, every line of its file (as the full dictionary is read).
inline EntryTable fullTableOf(const std::vector<std::u16string>& lines) {
  EntryTable table;
  splitEntries(dictionaryUnits(lines), table, LineCount::Whole);
  return table;
}

}  // namespace qvdict::dictionary
