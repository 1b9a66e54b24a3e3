#include "dictionary/table_index.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace qvdict::dictionary {

namespace {

constexpr std::array<char, 8> kMagic = {'Q', 'V', 'D', 'I', 'D', 'X', '0', '2'};
constexpr std::size_t kSamples = 32;
constexpr std::size_t kSampleBytes = 4096;
constexpr std::size_t kPage = 4096;

// What the index says of itself and of the dictionary file it was made from. The table's memory
// block follows at offset kPage; then the entry starts and the common-word marks.
struct IndexHeader {
  std::array<char, 8> magic;
  std::uint64_t headerBytes;
  std::uint64_t dictionaryBytes;
  std::int64_t dictionaryModifiedNs;
  std::uint64_t dictionarySample;
  std::uint64_t entryCount;
  std::uint64_t memoryBytes;  // the table's memory block
  std::uint64_t textOffset;   // within the block
  std::uint64_t foldedOffset;
  std::uint64_t textUnits;  // of each text
  std::uint64_t bitBlocks;
  std::uint64_t indexBytes;  // the whole index file
};

struct DictionaryStamp {
  std::uint64_t bytes = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t sample = 0;
};

std::uint64_t fnv1a(std::uint64_t hash, const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}

// The file's size, modification time and a hash of kSamples pieces spread over it.
bool stampOf(const std::filesystem::path& dictionary, DictionaryStamp& stamp) {
  const int fd = open(dictionary.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok) {
    stamp.bytes = static_cast<std::uint64_t>(info.st_size);
    stamp.modifiedNs = std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
    std::uint64_t hash = 0xCBF29CE484222325ull;
    std::array<unsigned char, kSampleBytes> piece{};
    const std::uint64_t last = stamp.bytes > kSampleBytes ? stamp.bytes - kSampleBytes : 0;
    for (std::size_t k = 0; k < kSamples && ok; ++k) {
      const auto at = static_cast<off_t>(last * k / (kSamples - 1));
      const ssize_t got = pread(fd, piece.data(), piece.size(), at);
      ok = got >= 0;
      if (ok) hash = fnv1a(hash, piece.data(), static_cast<std::size_t>(got));
    }
    stamp.sample = hash;
  }
  close(fd);
  return ok;
}

std::size_t toPages(std::size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

// The kernel maps a file's cached 2 MiB folios whole where the mapping allows it, which suits the
// folded text and the bits (every search reads them through) but not the text as written, of
// which a search and its rows read a few entries: one row would bring 2 MiB into the process.
// The text's whole pages take small pages instead (a search of 水 then maps 64 KiB of it, not
// 2 MiB). Only advice: a kernel that refuses it maps as before.
void keepRowsInSmallPages(const EntryTable& table) {
  const auto first = reinterpret_cast<std::uintptr_t>(table.text.data());
  const std::uintptr_t from = (first + kPage - 1) / kPage * kPage;
  const std::uintptr_t to = (first + table.text.size_bytes()) / kPage * kPage;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
}

}  // namespace

std::filesystem::path indexPathOf(const std::filesystem::path& dictionary) {
  return dictionary.string() + ".index";
}

std::string writeTableIndex(const EntryTable& table, const std::filesystem::path& dictionary,
                            const std::filesystem::path& index) {
  DictionaryStamp stamp;
  if (!table.loaded || !table.kanaFolded) return "the table is not a full dictionary's";
  if (!stampOf(dictionary, stamp)) return "cannot read " + dictionary.string();
  const auto* base = static_cast<const char*>(table.memory.base);
  const std::size_t count = static_cast<std::size_t>(table.entryCount);
  IndexHeader header{};
  header.magic = kMagic;
  header.headerBytes = sizeof(IndexHeader);
  header.dictionaryBytes = stamp.bytes;
  header.dictionaryModifiedNs = stamp.modifiedNs;
  header.dictionarySample = stamp.sample;
  header.entryCount = count;
  header.memoryBytes = table.memory.bytes;
  header.textOffset =
      static_cast<std::uint64_t>(reinterpret_cast<const char*>(table.text.data()) - base);
  header.foldedOffset =
      static_cast<std::uint64_t>(reinterpret_cast<const char*>(table.foldedText.data()) - base);
  header.textUnits = table.text.size();
  header.bitBlocks = table.bits.size();
  header.indexBytes =
      kPage + toPages(table.memory.bytes) + (count + 1) * sizeof(std::uint32_t) + count;

  const std::filesystem::path partial = index.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    std::string page(kPage, '\0');
    std::memcpy(page.data(), &header, sizeof header);
    out.write(page.data(), static_cast<std::streamsize>(page.size()));
    out.write(base, static_cast<std::streamsize>(table.memory.bytes));
    const std::string padding(toPages(table.memory.bytes) - table.memory.bytes, '\0');
    out.write(padding.data(), static_cast<std::streamsize>(padding.size()));
    out.write(reinterpret_cast<const char*>(table.start.data()),
              static_cast<std::streamsize>((count + 1) * sizeof(std::uint32_t)));
    out.write(reinterpret_cast<const char*>(table.common.data()),
              static_cast<std::streamsize>(count));
    out.close();
    if (!out) {
      std::filesystem::remove(partial);
      return "cannot write " + partial.string();
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, index, error);
  if (error) {
    std::filesystem::remove(partial);
    return "cannot write " + index.string() + ": " + error.message();
  }
  return {};
}

bool mapTableIndex(const std::filesystem::path& dictionary, const std::filesystem::path& index,
                   EntryTable& table) {
  table.loaded = false;
  DictionaryStamp stamp;
  if (!stampOf(dictionary, stamp)) return false;
  const int fd = open(index.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  IndexHeader header{};
  struct stat info {};
  const bool readable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
  const std::uint64_t fileBytes = readable ? static_cast<std::uint64_t>(info.st_size) : 0;
  const std::uint64_t count = header.entryCount;
  const bool current =
      readable && header.magic == kMagic && header.headerBytes == sizeof(IndexHeader) &&
      header.dictionaryBytes == stamp.bytes && header.dictionaryModifiedNs == stamp.modifiedNs &&
      header.dictionarySample == stamp.sample && header.indexBytes == fileBytes && count > 0 &&
      count < (std::uint64_t{1} << 31) && header.memoryBytes < fileBytes &&
      fileBytes == kPage + toPages(header.memoryBytes) + (count + 1) * 4 + count &&
      header.textOffset % 64 == 0 && header.foldedOffset % 64 == 0 &&
      header.textOffset + header.textUnits * 2 <= header.memoryBytes &&
      header.foldedOffset + header.textUnits * 2 <= header.memoryBytes &&
      header.bitBlocks * sizeof(UnitBits) <= header.textOffset;
  void* mapping = current ? mmap(nullptr, fileBytes, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  close(fd);
  if (mapping == MAP_FAILED) return false;

  TableMemory memory;
  memory.base = mapping;
  memory.bytes = fileBytes;
  const char* block = static_cast<const char*>(mapping) + kPage;
  const auto* starts = reinterpret_cast<const std::uint32_t*>(block + toPages(header.memoryBytes));
  const auto* common = reinterpret_cast<const std::uint8_t*>(starts + count + 1);
  // The starts must lie in the text, in order, each entry ended by its terminator.
  if (starts[count] >= header.textUnits) return false;
  for (std::uint64_t k = 0; k < count; ++k)
    if (starts[k] > starts[k + 1]) return false;
  table.start.assign(starts, starts + count + 1);
  table.common.assign(common, common + count);
  table.entryCount = static_cast<int>(count);
  table.kanaFolded = true;
  table.bits = {reinterpret_cast<const UnitBits*>(block), header.bitBlocks};
  table.text = {reinterpret_cast<const char16_t*>(block + header.textOffset), header.textUnits};
  table.foldedText = {reinterpret_cast<const char16_t*>(block + header.foldedOffset),
                      header.textUnits};
  table.memory = std::move(memory);
  keepRowsInSmallPages(table);
  table.loaded = true;
  return true;
}

std::string loadFullDictionary(const std::filesystem::path& path, EntryTable& table) {
  if (mapTableIndex(path, indexPathOf(path), table)) return {};
  return loadDictionary(path, table, LineCount::Whole);
}

}  // namespace qvdict::dictionary
