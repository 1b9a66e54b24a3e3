#include "dictionary/entry_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/ascii.h"
#include "common/regular_file.h"
#include "dictionary/kana_fold.h"

namespace qvdict::dictionary {

namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr std::size_t kChunk = 8;  // units split at once; a line's last chunk may write past it

constexpr std::size_t kHugePage = 2 << 20;
constexpr std::size_t kPage = 4096;
constexpr std::size_t kCacheLine = 64;

// Anonymous memory with its pages present, in huge pages where the system gives them (a few
// faults in place of one for every 4 KiB page), or an empty record when there is none. The mapping
// starts on a huge page and ends on the page after `bytes`, so its last part takes small pages and
// no memory is made present beyond what was asked.
TableMemory mapMemory(std::size_t bytes) {
  TableMemory memory;
  const std::size_t size = (bytes + kPage - 1) / kPage * kPage;
  void* base = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) return memory;
  // Keep the part from the first huge page boundary on, give back the rest.
  auto* const start = static_cast<char*>(base);
  auto* const aligned = reinterpret_cast<char*>(
      (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) / kHugePage * kHugePage);
  if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
  const std::size_t after = static_cast<std::size_t>(start + size + kHugePage - aligned) - size;
  if (after > 0) munmap(aligned + size, after);
  memory.base = aligned;
  memory.bytes = size;
  madvise(aligned, size, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
  if (madvise(aligned, size, MADV_POPULATE_WRITE) == 0) return memory;
#endif
  for (std::size_t offset = 0; offset < size; offset += kPage) aligned[offset] = 0;
  return memory;
}

// The functions below write one of the three words of UnitBits, kWord.
template <std::uint64_t UnitBits::*kWord>
void setBit(UnitBits* bits, std::size_t offset) {
  bits[offset >> 6].*kWord |= std::uint64_t{1} << (offset & 63);
}

// Sets the bits of `mask` (bit k for the unit at offset + k), at most kChunk of them.
template <std::uint64_t UnitBits::*kWord>
void orBits(UnitBits* bits, std::size_t offset, std::uint64_t mask) {
  const std::size_t shift = offset & 63;
  bits[offset >> 6].*kWord |= mask << shift;
  if (shift > 64 - kChunk) bits[(offset >> 6) + 1].*kWord |= mask >> (64 - shift);
}

template <std::uint64_t UnitBits::*kWord>
void clearBits(UnitBits* bits, std::size_t from, std::size_t to) {
  for (std::size_t offset = from; offset < to; ++offset)
    bits[offset >> 6].*kWord &= ~(std::uint64_t{1} << (offset & 63));
}

// Where one pass writes: the table's three buffers.
struct SplitOutput {
  char16_t* text;
  char16_t* folded;
  UnitBits* bits;
};

// Moves one unit's group state on: a group runs from the unit after a "(" up to and including
// the next ")". A U+0000 inside a line (a damaged file) is text like any other and ends nothing.
bool groupAfter(bool inGroup, char16_t unit) { return inGroup ? unit != u')' : unit == u'('; }

// Copies the line that starts at `line` (at most `available` units, up to its CR) to `written`
// with its folded copy and its units' bits. Returns the offset of the CR in the line, or
// `available` when there is none.
std::size_t splitLine(const char16_t* line, std::size_t available, const SplitOutput& out,
                      std::size_t written) {
  bool inGroup = false;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  auto bitsOf = [&](__m128i lanes) {  // one bit per unit
    return static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_packs_epi16(lanes, zero)));
  };
  for (; i + kChunk <= available; i += kChunk) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
    const __m128i fromA = _mm_sub_epi16(units, _mm_set1_epi16(u'A'));
    const __m128i capital = _mm_cmpeq_epi16(_mm_subs_epu16(fromA, _mm_set1_epi16(25)), zero);
    const __m128i folded = _mm_add_epi16(units, _mm_and_si128(capital, _mm_set1_epi16(32)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.text + written + i), units);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.folded + written + i), folded);

    auto is = [&](char16_t unit) { return _mm_cmpeq_epi16(units, _mm_set1_epi16(unit)); };
    __m128i border =
        _mm_or_si128(_mm_or_si128(is(u'\0'), is(u' ')), _mm_or_si128(is(u'/'), is(u'.')));
    border = _mm_or_si128(
        border, _mm_or_si128(_mm_or_si128(is(u','), is(u';')), _mm_or_si128(is(u'['), is(u']'))));
    const __m128i fromBracket = _mm_sub_epi16(units, _mm_set1_epi16(0x3014));
    border =
        _mm_or_si128(border, _mm_cmpeq_epi16(_mm_subs_epu16(fromBracket, _mm_set1_epi16(2)), zero));
    const std::uint64_t parens = bitsOf(_mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16(u'(')),
                                                     _mm_cmpeq_epi16(units, _mm_set1_epi16(u')'))));
    const std::uint64_t cr = bitsOf(_mm_cmpeq_epi16(units, _mm_set1_epi16(kCarriageReturn)));
    const int count = cr != 0 ? std::countr_zero(cr) : static_cast<int>(kChunk);
    const std::uint64_t inLine = (std::uint64_t{1} << count) - 1;

    std::uint64_t group = 0;
    if ((parens & inLine) == 0) {
      if (inGroup) group = inLine;
    } else {
      for (int k = 0; k < count; ++k) {
        if (inGroup) group |= std::uint64_t{1} << k;
        inGroup = groupAfter(inGroup, line[i + k]);
      }
    }
    orBits<&UnitBits::inGroup>(out.bits, written + i, group);
    orBits<&UnitBits::border>(out.bits, written + i, bitsOf(border) & inLine);
    if (cr != 0) return i + count;
  }
#endif
  for (; i < available; ++i) {
    const char16_t unit = line[i];
    if (unit == kCarriageReturn) return i;
    out.text[written + i] = unit;
    out.folded[written + i] = asciiLower(unit);
    if (inGroup) setBit<&UnitBits::inGroup>(out.bits, written + i);
    if (isBorderUnit(unit)) setBit<&UnitBits::border>(out.bits, written + i);
    inGroup = groupAfter(inGroup, unit);
  }
  return available;
}

// The table's memory for a file of `unitCount` units: the text and the folded copy, each
// `capacity` units, after the `blocks` UnitBits. The file can be read into the
// folded copy at kReadOffset and split from there: every unit is written no further than where it
// was read from, so nothing is overwritten before it is read.
constexpr std::size_t kReadOffset = kChunk;

struct TableLayout {
  std::size_t capacity;
  std::size_t blocks;
  TableMemory memory;
  SplitOutput out;
};

bool layOut(std::size_t unitCount, TableLayout& layout) {
  // Each line's text moves down over the units dropped before it (the first line's into the
  // lead), its CR becomes its terminator; a line's last chunk may write up to kChunk units past
  // it, which the next line or the tail overwrites.
  // Both texts start on a cache line, so that a block of 64 units lies on two whole lines.
  auto toLines = [](std::size_t bytes) {
    return (bytes + kCacheLine - 1) / kCacheLine * kCacheLine;
  };
  layout.capacity =
      toLines((kReadOffset + kTextLead + unitCount + kTextTail + kChunk) * sizeof(char16_t)) /
      sizeof(char16_t);
  layout.blocks = (layout.capacity + 63) / 64 + 1;
  const std::size_t bitBytes = toLines(layout.blocks * sizeof(UnitBits));
  layout.memory = mapMemory(bitBytes + 2 * layout.capacity * sizeof(char16_t));
  if (layout.memory.base == nullptr) return false;
  auto* const bits = static_cast<UnitBits*>(layout.memory.base);
  auto* const text = reinterpret_cast<char16_t*>(static_cast<char*>(layout.memory.base) + bitBytes);
  layout.out = {text, text + layout.capacity, bits};
  return true;
}

std::string splitUnits(std::span<const char16_t> units, TableLayout& layout, EntryTable& table,
                       LineCount lines);

}  // namespace

TableMemory::TableMemory(TableMemory&& other) noexcept
    : base(std::exchange(other.base, nullptr)), bytes(std::exchange(other.bytes, 0)) {}

TableMemory& TableMemory::operator=(TableMemory&& other) noexcept {
  if (this != &other) {
    if (base != nullptr) munmap(base, bytes);
    base = std::exchange(other.base, nullptr);
    bytes = std::exchange(other.bytes, 0);
  }
  return *this;
}

TableMemory::~TableMemory() {
  if (base != nullptr) munmap(base, bytes);
}

std::u16string copyEntry(const EntryTable& table, int entry) {
  return std::u16string(entryView(table, entry));
}

std::string splitEntries(const std::vector<char16_t>& units, EntryTable& table, LineCount lines) {
  table.loaded = false;
  TableLayout layout;
  if (!layOut(units.size(), layout)) return "cannot be held in memory";
  return splitUnits(units, layout, table, lines);
}

namespace {

std::string splitUnits(std::span<const char16_t> units, TableLayout& layout, EntryTable& table,
                       LineCount lines) {
  table.loaded = false;
  const SplitOutput& out = layout.out;
  const std::size_t capacity = layout.capacity;
  setBit<&UnitBits::border>(out.bits, 0);  // the lead
  setBit<&UnitBits::end>(out.bits, 0);

  std::size_t written = kTextLead;
  std::size_t pos = 0;  // the unit each line drops: the byte-order mark, then each CR's follower
  table.start.clear();
  table.start.reserve(lines == LineCount::Fixed ? kEntryCount + 1 : units.size() / 32 + 2);
  table.common.clear();
  table.common.reserve(table.start.capacity());
  for (int entry = 0; lines == LineCount::Whole || entry < kEntryCount; ++entry) {
    const std::size_t first = std::min(pos + 1, units.size());
    const std::size_t available = units.size() - first;
    if (lines == LineCount::Whole && available == 0 && entry > 0) break;
    const std::size_t cr = splitLine(units.data() + first, available, out, written);
    if (cr == available) {
      if (lines == LineCount::Whole) {
        return entry == 0 ? std::string("holds no complete line")
                          : "ends in the middle of line " + std::to_string(entry + 1) +
                                " (every line must end with CR LF; the file may be cut short)";
      }
      return "holds only " + std::to_string(entry) + " complete lines; " +
             std::to_string(kEntryCount) + " lines, each ended by CR LF, are needed";
    }
    const std::size_t length = std::min(cr, kMaxEntryLength);
    if (length < cr) {  // cut: the units past the cut belong to the next line's place
      clearBits<&UnitBits::inGroup>(out.bits, written + length, written + cr);
      clearBits<&UnitBits::border>(out.bits, written + length, written + cr);
    }
    table.start.push_back(static_cast<std::uint32_t>(written));
    table.common.push_back(
        std::u16string_view(out.text + written, length).ends_with(kCommonWordMark));
    written += length;
    out.text[written] = out.folded[written] = 0;
    setBit<&UnitBits::border>(out.bits, written);
    setBit<&UnitBits::end>(out.bits, written++);
    pos = first + cr + 1;
  }
  table.entryCount = static_cast<int>(table.start.size());
  table.start.push_back(static_cast<std::uint32_t>(written));
  table.kanaFolded = lines == LineCount::Whole;
  if (table.kanaFolded) {
    for (int entry = 0; entry < table.entryCount; ++entry)
      foldKanaInPlace(out.folded + table.start[entry], entryLength(table, entry));
  }
  std::fill(out.text + written, out.text + capacity, u'\0');
  std::fill(out.folded + written, out.folded + capacity, u'\0');
  for (std::size_t offset = written; offset < capacity; ++offset) {
    setBit<&UnitBits::border>(out.bits, offset);
    setBit<&UnitBits::end>(out.bits, offset);
  }

  const std::size_t size = written + kTextTail;
  table.text = {out.text, size};
  table.foldedText = {out.folded, size};
  table.bits = {out.bits, layout.blocks};
  table.memory = std::move(layout.memory);
  table.loaded = true;
  return {};
}

}  // namespace

std::string loadDictionary(const std::filesystem::path& path, EntryTable& table, LineCount lines) {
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
  // A trailing odd byte is no unit and is ignored. The file is read with one call straight into
  // the table's memory and split there.
  TableLayout layout;
  if (!layOut(file.size / 2, layout))
    return "Cannot load the dictionary " + path.string() + ": " + std::strerror(errno);
  char16_t* const units = layout.out.folded + kReadOffset;
  const ReadCount read = readUpTo(file, units, file.size / 2 * 2);
  if (read.error != 0)
    return "Cannot read the dictionary " + path.string() + ": " + std::strerror(read.error);
  const std::string problem = splitUnits({units, read.bytes / 2}, layout, table, lines);
  if (!problem.empty())
    return "The dictionary " + path.string() + " is damaged: it " + problem + ".";
  return {};
}

}  // namespace qvdict::dictionary
