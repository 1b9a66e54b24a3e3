#include "dictionary/entry_store.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

constexpr char16_t kCarriageReturn = u'\r';

char16_t foldAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + 0x20 : unit; }

}  // namespace

std::u16string copyEntry(const EntryTable& table, int entry) { return std::u16string(entryView(table, entry)); }

std::string splitEntries(std::u16string_view units, EntryTable& table) {
  table.loaded = false;
  table.text.clear();
  table.text.reserve(units.size());
  std::size_t pos = 0;  // the unit each line drops: the byte-order mark, then each CR's follower
  for (int entry = 0; entry < kEntryCount; ++entry) {
    const std::size_t cr = units.find(kCarriageReturn, pos + 1);  // the dropped unit is never looked at
    if (cr == std::u16string_view::npos) {
      return "holds only " + std::to_string(entry) + " complete lines; " + std::to_string(kEntryCount) +
             " lines, each ended by CR LF, are needed";
    }
    const std::size_t length = std::min(cr - pos - 1, kMaxEntryLength);
    table.start[entry] = static_cast<std::uint32_t>(table.text.size());
    table.text.insert(table.text.end(), units.begin() + pos + 1, units.begin() + pos + 1 + length);
    table.text.push_back(0);
    pos = cr + 1;
  }
  table.start[kEntryCount] = static_cast<std::uint32_t>(table.text.size());
  table.foldedText.resize(table.text.size());
  std::transform(table.text.begin(), table.text.end(), table.foldedText.begin(), foldAscii);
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
  std::u16string units(bytes / 2, u'\0');  // a trailing odd byte is no unit and is ignored
  file.read(reinterpret_cast<char*>(units.data()), static_cast<std::streamsize>(units.size() * 2));
  if (!file) return "Cannot read the dictionary " + path.string() + ": " + std::strerror(errno);
  std::string problem = splitEntries(units, table);
  if (!problem.empty()) return "The dictionary " + path.string() + " is damaged: it " + problem + ".";
  return {};
}
