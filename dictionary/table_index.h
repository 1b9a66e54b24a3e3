// A loaded entry table saved whole to an index file, and mapped back from it: the full
// dictionary's 33 MB take tens of milliseconds to split, the mapping a fraction of one.
//
// The index records the size, modification time and a sample of the bytes of the dictionary file
// it was made from; a mapping is used only when all three still match, so an index never gives
// other results than reading the file would.
#pragma once

#include <filesystem>
#include <string>

#include "dictionary/entry_store.h"

namespace qvdict::dictionary {

// Where the index of a dictionary file is kept: beside it, its name followed by ".index".
std::filesystem::path indexPathOf(const std::filesystem::path& dictionary);

// Writes the table (loaded from `dictionary`) to `index`, through a temporary file renamed into
// place. Returns an empty string on success, otherwise the problem.
std::string writeTableIndex(const EntryTable& table, const std::filesystem::path& dictionary,
                            const std::filesystem::path& index);

// Maps `index` into the table when it was made from `dictionary` as the file is now. Returns false,
// with the table unloaded, when there is no such index or it is stale or damaged.
bool mapTableIndex(const std::filesystem::path& dictionary, const std::filesystem::path& index,
                   EntryTable& table);

// The full dictionary: every line of the file, from its index when that is current, else read.
std::string loadFullDictionary(const std::filesystem::path& path, EntryTable& table);

}  // namespace qvdict::dictionary
