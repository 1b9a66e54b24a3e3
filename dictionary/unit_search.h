// Finding every place where a short run of UTF-16 units occurs in a long buffer, 32 positions at
// a time.
//
// Candidates are the positions where the needle's two rarest units (by how often they occur in
// English glosses) agree; each candidate is then compared whole in two vector registers. Both
// scans read up to 16 units past `end` and the unit before `begin`: the entry table's lead and
// tail keep those reads inside its buffers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qvdict::dictionary {

inline constexpr std::size_t kMaxNeedleLength = 16;

// How common a unit is in the dictionary's text: ASCII units by their rank in the glosses (0 the
// most frequent), every other unit (kana, kanji) as a middling one.
inline int unitCommonness(char16_t unit) {
  constexpr std::u16string_view kByFrequency = u" e/ntoai()rsldcupvgmhfy,[]b-wk1j.2";
  constexpr int kOtherUnits = 16;  // about as common as "p"
  if (unit >= 128) return 100 - kOtherUnits;
  const std::size_t rank = kByFrequency.find(unit);
  return rank == std::u16string_view::npos ? 0 : 100 - static_cast<int>(rank);
}

// A needle of 1 to kMaxNeedleLength units with the two positions the scan tests first.
struct PreparedNeedle {
  std::array<char16_t, kMaxNeedleLength> units{};
  int length = 0;
  int firstProbe = 0;
  int secondProbe = 0;
};

inline PreparedNeedle prepareNeedle(std::u16string_view needle) {
  PreparedNeedle prepared;
  prepared.length = static_cast<int>(needle.size());
  needle.copy(prepared.units.data(), needle.size());
  std::array<int, kMaxNeedleLength> order{};
  for (int i = 0; i < prepared.length; ++i) order[i] = i;
  // Rarest first; among equals the later position, so that two equal probes stand apart.
  std::sort(order.begin(), order.begin() + prepared.length, [&](int a, int b) {
    const int ca = unitCommonness(needle[a]), cb = unitCommonness(needle[b]);
    return ca != cb ? ca < cb : a > b;
  });
  prepared.firstProbe = order[0];
  prepared.secondProbe = prepared.length > 1 ? order[1] : order[0];
  return prepared;
}

#if defined(__SSE2__)
namespace unit_search_detail {

inline __m128i loadUnits(const char16_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The mask bits of the positions of the 32 from `from` where both probes agree.
inline std::uint32_t probeHits(const char16_t* from, const PreparedNeedle& needle,
                               __m128i firstUnit, __m128i secondUnit) {
  auto eight = [&](const char16_t* at) {
    const __m128i agree = _mm_cmpeq_epi16(loadUnits(at + needle.firstProbe), firstUnit);
    return _mm_and_si128(agree, _mm_cmpeq_epi16(loadUnits(at + needle.secondProbe), secondUnit));
  };
  const auto low =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(eight(from), eight(from + 8))));
  const auto high = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_packs_epi16(eight(from + 16), eight(from + 24))));
  return low | high << 16;
}

// The mask bits of the positions of the 32 from `from` that hold `unit` (in every lane).
inline std::uint32_t unitMask(const char16_t* from, __m128i unit) {
  auto eight = [&](const char16_t* at) { return _mm_cmpeq_epi16(loadUnits(at), unit); };
  const auto low =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(eight(from), eight(from + 8))));
  const auto high = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_packs_epi16(eight(from + 16), eight(from + 24))));
  return low | high << 16;
}

// Whether the needle lies at `at`, in two vector compares.
struct WholeCompare {
  __m128i low, high;
  unsigned lowMask, highMask;  // two bits per unit that must agree
  bool needed;                 // false when the probes cover every unit

  explicit WholeCompare(const PreparedNeedle& needle)
      : low(loadUnits(needle.units.data())),
        high(loadUnits(needle.units.data() + 8)),
        lowMask(needle.length >= 8 ? 0xFFFFu : (1u << (2 * needle.length)) - 1),
        highMask(needle.length <= 8 ? 0u : (1u << (2 * (needle.length - 8))) - 1),
        needed(needle.length > 2) {}

  // The same without a branch on the first half.
  bool agreesAt(const char16_t* at) const {
    const unsigned lowAgree =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(loadUnits(at), low)));
    const unsigned highAgree =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(loadUnits(at + 8), high)));
    return ((lowAgree & lowMask) == lowMask) & ((highAgree & highMask) == highMask);
  }

  bool matches(const char16_t* at) const {
    if (!needed) return true;
    const unsigned lowAgree =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(loadUnits(at), low)));
    if ((lowAgree & lowMask) != lowMask) return false;
    const unsigned highAgree =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(loadUnits(at + 8), high)));
    return (highAgree & highMask) == highMask;
  }
};

// 32 bits of a bit table, from bit `first` on.
inline std::uint32_t bitsFrom(const std::uint64_t* bits, std::size_t first) {
  std::uint64_t word;
  std::memcpy(&word, reinterpret_cast<const unsigned char*>(bits) + first / 8, sizeof word);
  return static_cast<std::uint32_t>(word >> (first % 8));
}

// Mask bits of the positions from `at` to `at + 31` that lie at or after `from`.
inline std::uint32_t positionsFrom(const char16_t* at, const char16_t* from) {
  if (from <= at) return ~std::uint32_t{0};
  if (from >= at + 32) return 0;
  return ~std::uint32_t{0} << (from - at);
}

}  // namespace unit_search_detail
#endif

// Calls visit(position) for every position in [begin, end) where the needle starts and lies
// wholly inside the range, in increasing order.
template <typename Visit>
void forEachOccurrence(const char16_t* begin, const char16_t* end, const PreparedNeedle& needle,
                       Visit&& visit) {
  const std::ptrdiff_t m = needle.length;
  if (m == 0 || end - begin < m) return;
  const char16_t* lastStart = end - m;  // the last position where the needle fits
  const char16_t* at = begin;
#if defined(__SSE2__)
  using namespace unit_search_detail;
  const __m128i firstUnit = _mm_set1_epi16(static_cast<short>(needle.units[needle.firstProbe]));
  const __m128i secondUnit = _mm_set1_epi16(static_cast<short>(needle.units[needle.secondProbe]));
  const WholeCompare whole(needle);
  for (; at + 31 <= lastStart; at += 32) {
    for (std::uint32_t mask = probeHits(at, needle, firstUnit, secondUnit); mask != 0;
         mask &= mask - 1) {
      const char16_t* hit = at + __builtin_ctz(mask);
      if (whole.matches(hit)) visit(hit);
    }
  }
#endif
  for (; at <= lastStart; ++at) {
    int i = 0;
    while (i < m && at[i] == needle.units[i]) ++i;
    if (i == m) visit(at);
  }
}

// For a needle that is a whole query scored by the units around it: calls visit(position) for
// the occurrences in [begin, end) as forEachOccurrence does, but skips the plain ones (those where
// neither the unit before nor the unit after is marked in `borderBits`, one bit per unit from
// `base` on) that lie before a mark. The mark starts at `plainFrom`; visit returns the new mark.
template <typename Visit>
void forEachBorderedOccurrence(const char16_t* base, const std::uint64_t* borderBits,
                               const char16_t* begin, const char16_t* end,
                               const PreparedNeedle& needle, const char16_t* plainFrom,
                               Visit&& visit) {
  const std::ptrdiff_t m = needle.length;
  if (m == 0 || end - begin < m) return;
  const char16_t* lastStart = end - m;
  const char16_t* at = begin;
#if defined(__SSE2__)
  using namespace unit_search_detail;
  const __m128i firstUnit = _mm_set1_epi16(static_cast<short>(needle.units[needle.firstProbe]));
  const __m128i secondUnit = _mm_set1_epi16(static_cast<short>(needle.units[needle.secondProbe]));
  const WholeCompare whole(needle);
  for (; at + 31 <= lastStart; at += 32) {
    // Most blocks hold no hit: a tight loop passes them.
    std::uint32_t hits = 0;
    while ((hits = probeHits(at, needle, firstUnit, secondUnit)) == 0 && at + 63 <= lastStart)
      at += 32;
    if (hits == 0) continue;
    const std::size_t offset = static_cast<std::size_t>(at - base);
    const std::uint32_t bordered =
        bitsFrom(borderBits, offset - 1) | bitsFrom(borderBits, offset + m);
    std::uint32_t mask = hits & (bordered | positionsFrom(at, plainFrom));
    while (mask != 0) {
      const char16_t* hit = at + __builtin_ctz(mask);
      mask &= mask - 1;
      if (!whole.matches(hit)) continue;
      const char16_t* mark = visit(hit);
      if (mark != plainFrom) {
        plainFrom = mark;
        mask &= bordered | positionsFrom(at, plainFrom);
      }
    }
  }
#endif
  for (; at <= lastStart; ++at) {
    int i = 0;
    while (i < m && at[i] == needle.units[i]) ++i;
    if (i == m) plainFrom = visit(at);
  }
}

}  // namespace qvdict::dictionary
