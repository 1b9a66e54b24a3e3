#include "dictionary/entry_store.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "common/ascii.h"
#include "common/regular_file.h"

namespace qvdict::dictionary {

namespace {

constexpr char16_t kCarriageReturn = u'\r';

// A group ends at its ")" or with its entry's text; a U+0000 inside a line (a damaged file) is
// text like any other and ends nothing.
void makeSearchAids(EntryTable& table) {
  table.foldedText = table.text;
  table.inGroup.assign((table.text.size() + 63) / 64, 0);
  table.borderBits.assign((table.text.size() + 63) / 64 + 1, 0);
  for (std::size_t offset = 0; offset < table.text.size(); ++offset) {
    if (isBorderUnit(table.text[offset]))
      table.borderBits[offset >> 6] |= std::uint64_t{1} << (offset & 63);
  }
  for (int entry = 0; entry < kEntryCount; ++entry) {
    bool inGroup = false;
    const std::uint32_t end = table.start[entry + 1] - 1;  // the terminator
    for (std::uint32_t offset = table.start[entry]; offset < end; ++offset) {
      const char16_t unit = table.text[offset];
      table.foldedText[offset] = asciiLower(unit);
      if (inGroup) table.inGroup[offset >> 6] |= std::uint64_t{1} << (offset & 63);
      if (unit == u'(')
        inGroup = true;
      else if (unit == u')')
        inGroup = false;
    }
  }
}

}  // namespace

std::u16string copyEntry(const EntryTable& table, int entry) {
  return std::u16string(entryView(table, entry));
}

std::string splitEntries(std::vector<char16_t> units, EntryTable& table) {
  table.loaded = false;
  // Each line's text moves down over the units dropped before it, its CR becomes its terminator.
  // The first line's dropped unit becomes the lead.
  if (units.empty()) units.push_back(0);
  units[0] = 0;
  const std::u16string_view file(units.data(), units.size());
  std::size_t written = kTextLead;
  std::size_t pos = 0;  // the unit each line drops: the byte-order mark, then each CR's follower
  for (int entry = 0; entry < kEntryCount; ++entry) {
    const std::size_t cr =
        file.find(kCarriageReturn, pos + 1);  // the dropped unit is never looked at
    if (cr == std::u16string_view::npos) {
      return "holds only " + std::to_string(entry) + " complete lines; " +
             std::to_string(kEntryCount) + " lines, each ended by CR LF, are needed";
    }
    const std::size_t length = std::min(cr - pos - 1, kMaxEntryLength);
    table.start[entry] = static_cast<std::uint32_t>(written);
    std::copy(units.begin() + pos + 1, units.begin() + pos + 1 + length, units.begin() + written);
    written += length;
    units[written++] = 0;
    pos = cr + 1;
  }
  table.start[kEntryCount] = static_cast<std::uint32_t>(written);
  units.resize(written);
  units.resize(written + kTextTail, 0);
  table.text = std::move(units);
  makeSearchAids(table);
  table.loaded = true;
  return {};
}

std::string loadDictionary(const std::filesystem::path& path, EntryTable& table) {
  table.loaded = false;
  RegularFile file;
  int error = 0;
  switch (openRegularFile(path.string(), file, error)) {
    case OpenResult::Opened: break;
    case OpenResult::Failed:
      return "Cannot open the dictionary " + path.string() + ": " + std::strerror(error);
    case OpenResult::NotRegular:
      return "Cannot open the dictionary " + path.string() + ": it is not a regular file";
  }
  if (file.size > kMaxDictionaryBytes) {
    return "The dictionary " + path.string() + " is too large: " + std::to_string(file.size) +
           " bytes, where a dictionary file has at most " + std::to_string(kMaxDictionaryBytes) +
           ".";
  }
  static_assert(std::endian::native == std::endian::little,
                "the file's UTF-16LE units are read as they lie");
  std::vector<char16_t> units(file.size / 2);  // a trailing odd byte is no unit and is ignored
  const ReadCount read = readUpTo(file, units.data(), units.size() * 2);
  if (read.error != 0)
    return "Cannot read the dictionary " + path.string() + ": " + std::strerror(read.error);
  units.resize(read.bytes / 2);
  std::string problem = splitEntries(std::move(units), table);
  if (!problem.empty())
    return "The dictionary " + path.string() + " is damaged: it " + problem + ".";
  return {};
}

}  // namespace qvdict::dictionary
