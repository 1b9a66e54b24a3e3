// The entry store: the dictionary file read whole into memory, one entry per line.
//
// The file is UTF-16LE text. Lines are split at CR only; the unit after each CR (normally the
// LF) is dropped as the first unit of the next line, and so is the file's first unit (the
// byte-order mark) for line 0. The handheld's file gives exactly kEntryCount lines, anything after
// the last of them ignored; the full dictionary gives every line of its file. Every UTF-16 code
// unit counts as one character.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvdict::dictionary {

inline constexpr int kEntryCount = 19974;
inline constexpr std::size_t kMaxEntryLength = 0xFFFF;  // lengths are 16-bit
// No dictionary file is larger (the handheld's is about 3.2 MB, the full one about 33 MB); a
// larger file is refused unread.
inline constexpr std::uint64_t kMaxDictionaryBytes = std::uint64_t{128} << 20;

// Which lines of a file make the table: exactly kEntryCount (the file must hold them; what follows
// is ignored), or every line of the file (each ended by CR; nothing may follow the last one).
enum class LineCount { Fixed, Whole };

// The text buffers hold kTextLead units before the first entry and kTextTail units after the last
// entry's terminator, all 0, so that a scan may look at the unit before any entry and read a whole
// vector register from any position of an entry.
inline constexpr std::uint32_t kTextLead = 1;
inline constexpr std::uint32_t kTextTail = 16;

// The memory a loaded table lives in: one anonymous mapping whose pages are made present when it
// is made, so that filling it takes no page fault. Freed with the record.
struct TableMemory {
  void* base = nullptr;
  std::size_t bytes = 0;

  TableMemory() = default;
  TableMemory(TableMemory&& other) noexcept;
  TableMemory& operator=(TableMemory&& other) noexcept;
  ~TableMemory();
};

// Three bits of each unit of the text, for the 64 units from a multiple of 64 on (bit k for the
// unit at 64 * block + k). They are kept side by side, so that a scan finds all three of a block
// in one place.
struct UnitBits {
  std::uint64_t inGroup;  // inside a parenthesised group
  std::uint64_t border;   // a unit that may border a word (isBorderUnit)
  std::uint64_t end;      // U+0000 outside the lines: an entry's terminator, the lead or the tail
};

// All entries, read-only once loaded. Each entry's text is stored null-terminated, entries one
// after the other (between the lead and the tail above). Two aids for the search are made in the
// same pass: a copy with A-Z folded to a-z (asciiLower, common/ascii.h), and UnitBits for the
// whole buffer, with a spare block at the end so that any 64 bits from a unit's bit on can be read
// at once. A group runs from the unit after a "(" up to and including the next ")"; an unclosed
// group runs to the end of its entry. All three live in `memory`.
struct EntryTable {
  std::span<const char16_t> text;
  std::span<const char16_t> foldedText;
  std::span<const UnitBits> bits;
  std::vector<std::uint32_t> start;  // offset of each entry's text, and one past the last entry
  std::vector<std::uint8_t> common;  // 1 for an entry that ends with the common-word mark "/(P)/"
  int entryCount = 0;
  // The folded copy also reads katakana as hiragana and a long-vowel mark as the vowel it
  // lengthens (kana_fold.h): the full dictionary's tables (LineCount::Whole), so that a search
  // meets a word in either kana.
  bool kanaFolded = false;
  bool loaded = false;
  TableMemory memory;
};

inline std::uint32_t entryLength(const EntryTable& table, int entry) {
  return table.start[entry + 1] - table.start[entry] - 1;
}

// The entry's null-terminated text, valid as long as the table lives.
inline const char16_t* entryText(const EntryTable& table, int entry) {
  return table.text.data() + table.start[entry];
}

inline std::u16string_view entryView(const EntryTable& table, int entry) {
  return {entryText(table, entry), entryLength(table, entry)};
}

// The full dictionary keeps EDICT's mark of a common word as the entry's last gloss field.
inline constexpr std::u16string_view kCommonWordMark = u"/(P)/";

inline bool isCommonEntry(const EntryTable& table, int entry) { return table.common[entry] != 0; }

// Whether the unit at `offset` of the table's text lies inside a parenthesised group.
inline bool isInGroup(const EntryTable& table, std::uint32_t offset) {
  return (table.bits[offset >> 6].inGroup >> (offset & 63)) & 1;
}

// Whether the unit at `offset` of the table's text may border a word (isBorderUnit below).
inline bool isBorderAt(const EntryTable& table, std::uint32_t offset) {
  return (table.bits[offset >> 6].border >> (offset & 63)) & 1;
}

// The units that can make a window's score depend on what is around it: the blank, "/", ".", ",",
// ";", "[", "]", U+3014 to U+3016, and U+0000 (the terminator, so also the start of an entry).
// Next to any other unit a window scores as in the middle of a word.
constexpr bool isBorderUnit(char16_t unit) {
  switch (unit) {
    case u'\0':
    case u' ':
    case u'/':
    case u'.':
    case u',':
    case u';':
    case u'[':
    case u']': return true;
    default: return unit >= 0x3014 && unit <= 0x3016;
  }
}

// A heap copy of one entry's text; changing it leaves the table as it is.
std::u16string copyEntry(const EntryTable& table, int entry);

// Splits the units of a dictionary file (byte-order mark included) into the table, in one pass
// that also makes the search aids. Returns an empty string on success, otherwise what is wrong
// ("holds only 12 complete lines ...").
std::string splitEntries(const std::vector<char16_t>& units, EntryTable& table,
                         LineCount lines = LineCount::Fixed);

// Reads the dictionary file at `path` into the table. Returns an empty string on success,
// otherwise a message naming the file and the problem; the table is then left unloaded. Only a
// regular file of at most kMaxDictionaryBytes is read; a FIFO or device is refused at once. The
// file is read with one call into the table's own memory and split there.
std::string loadDictionary(const std::filesystem::path& path, EntryTable& table,
                           LineCount lines = LineCount::Fixed);

}  // namespace qvdict::dictionary
