#include "dictionary/entry_store.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

constexpr char16_t kCarriageReturn = u'\r';

void makeSearchAids(EntryTable& table) {
  const std::size_t size = table.text.size();
  table.foldedText = table.text;
  table.inGroup.assign((size + 63) / 64, 0);
  bool inGroup = false;
  for (std::uint32_t offset = 0; offset < size; ++offset) {
    const char16_t unit = table.foldedText[offset];
    table.foldedText[offset] = foldAscii(unit);
    if (inGroup) table.inGroup[offset >> 6] |= std::uint64_t{1} << (offset & 63);
    if (unit == u'(') inGroup = true;
    else if (unit == u')' || unit == 0) inGroup = false;  // the terminator ends the entry
  }
}

}  // namespace

std::u16string copyEntry(const EntryTable& table, int entry) { return std::u16string(entryView(table, entry)); }

std::string splitEntries(std::vector<char16_t> units, EntryTable& table) {
  table.loaded = false;
  // Each line's text moves down over the units dropped before it, its CR becomes its terminator.
  const std::u16string_view file(units.data(), units.size());
  std::size_t written = 0;
  std::size_t pos = 0;  // the unit each line drops: the byte-order mark, then each CR's follower
  for (int entry = 0; entry < kEntryCount; ++entry) {
    const std::size_t cr = file.find(kCarriageReturn, pos + 1);  // the dropped unit is never looked at
    if (cr == std::u16string_view::npos) {
      return "holds only " + std::to_string(entry) + " complete lines; " + std::to_string(kEntryCount) +
             " lines, each ended by CR LF, are needed";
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
  table.text = std::move(units);
  makeSearchAids(table);
  table.loaded = true;
  return {};
}

std::string loadDictionary(const std::filesystem::path& path, EntryTable& table) {
  table.loaded = false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return "Cannot open the dictionary " + path.string() + ": " + std::strerror(errno);
  std::error_code sizeError;
  const auto bytes = std::filesystem::file_size(path, sizeError);
  if (sizeError) return "Cannot read the dictionary " + path.string() + ": " + sizeError.message();
  static_assert(std::endian::native == std::endian::little, "the file's UTF-16LE units are read as they lie");
  std::vector<char16_t> units(bytes / 2);  // a trailing odd byte is no unit and is ignored
  file.read(reinterpret_cast<char*>(units.data()), static_cast<std::streamsize>(units.size() * 2));
  if (!file) return "Cannot read the dictionary " + path.string() + ": " + std::strerror(errno);
  std::string problem = splitEntries(std::move(units), table);
  if (!problem.empty()) return "The dictionary " + path.string() + " is damaged: it " + problem + ".";
  return {};
}
