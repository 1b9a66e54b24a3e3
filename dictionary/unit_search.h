// Finding every place where a short run of UTF-16 units occurs in a long buffer, 32 positions at
// a time.
//
// Candidates are the positions where the needle's two rarest units (by how often they occur in
// English glosses) agree; each candidate is then compared whole in two vector registers. A pattern
// that may differ in one unit is found by a vote of six probes instead. The scans read up to 16
// units past `end`: the entry table's tail keeps those reads inside its buffers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dictionary/vote_blocks.h"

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

// The needle's positions, rarest unit first; among equals the later position, so that two equal
// probes stand apart.
inline std::array<int, kMaxNeedleLength> positionsByRarity(std::u16string_view needle) {
  std::array<int, kMaxNeedleLength> order{};
  const int length = static_cast<int>(needle.size());
  for (int i = 0; i < length; ++i) order[i] = i;
  std::sort(order.begin(), order.begin() + length, [&](int a, int b) {
    const int ca = unitCommonness(needle[a]), cb = unitCommonness(needle[b]);
    return ca != cb ? ca < cb : a > b;
  });
  return order;
}

inline PreparedNeedle prepareNeedle(std::u16string_view needle) {
  PreparedNeedle prepared;
  prepared.length = static_cast<int>(needle.size());
  needle.copy(prepared.units.data(), needle.size());
  const std::array<int, kMaxNeedleLength> order = positionsByRarity(needle);
  prepared.firstProbe = order[0];
  prepared.secondProbe = prepared.length > 1 ? order[1] : order[0];
  return prepared;
}

// For a pattern that may differ from the text in one unit: the three rarest positions of each
// half. Spread over both halves, they keep a frequent run of the pattern (such as a sense number)
// from passing the vote on its own.
inline VoteProbes prepareVoteProbes(std::u16string_view pattern) {
  VoteProbes probes;
  probes.length = static_cast<int>(pattern.size());
  const std::size_t half = pattern.size() / 2;
  const std::array<int, kMaxNeedleLength> front = positionsByRarity(pattern.substr(0, half));
  const std::array<int, kMaxNeedleLength> back = positionsByRarity(pattern.substr(half));
  // The two rarest of each half first: the vote's first step takes those four.
  const int h = static_cast<int>(half);
  probes.offset = {front[0], front[1], h + back[0], h + back[1], front[2], h + back[2]};
  for (int k = 0; k < kVoteProbes; ++k) probes.unit[k] = pattern[probes.offset[k]];
  return probes;
}

#if defined(__SSE2__)
namespace unit_search_detail {

inline __m128i loadUnits(const char16_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The mask bits of the positions of the 32 from `from` where both probes agree.
__attribute__((always_inline)) inline std::uint32_t probeHits(const char16_t* from, int firstOffset,
                                                              __m128i firstUnit, int secondOffset,
                                                              __m128i secondUnit) {
  auto eight = [&](const char16_t* at) {
    const __m128i agree = _mm_cmpeq_epi16(loadUnits(at + firstOffset), firstUnit);
    return _mm_and_si128(agree, _mm_cmpeq_epi16(loadUnits(at + secondOffset), secondUnit));
  };
  const auto low =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(eight(from), eight(from + 8))));
  const auto high = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_packs_epi16(eight(from + 16), eight(from + 24))));
  return low | high << 16;
}

// The mask bits of the positions of the 32 from `from` that hold `unit` (in every lane).
__attribute__((always_inline)) inline std::uint32_t unitMask(const char16_t* from, __m128i unit) {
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

  // Without a branch: the verdict on both halves is taken at once.
  bool agreesAt(const char16_t* at) const {
    const unsigned lowAgree =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(loadUnits(at), low)));
    const unsigned highAgree =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(loadUnits(at + 8), high)));
    return ((lowAgree & lowMask) == lowMask) & ((highAgree & highMask) == highMask);
  }
};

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
    for (std::uint32_t mask =
             probeHits(at, needle.firstProbe, firstUnit, needle.secondProbe, secondUnit);
         mask != 0; mask &= mask - 1) {
      const char16_t* hit = at + __builtin_ctz(mask);
      if (!whole.needed || whole.agreesAt(hit)) visit(hit);
    }
  }
#endif
  for (; at <= lastStart; ++at) {
    int i = 0;
    while (i < m && at[i] == needle.units[i]) ++i;
    if (i == m) visit(at);
  }
}

// Calls visit(position) for every position in [begin, end) where a window of the probes' length
// fits and passes the vote, in increasing order. The vote starts on four probes; once they let
// through many windows (the units of a frequent run of words, such as "(n) (1)"), it takes all
// six, which cost more to test but let through far fewer.
template <typename Visit>
void forEachVoteCandidate(const char16_t* begin, const char16_t* end, VoteProbes probes,
                          Visit&& visit) {
  if (end - begin < probes.length) return;
  const char16_t* lastStart = end - probes.length;
  const char16_t* at = begin;
  // Up to 64 blocks of 32 positions at a time.
  constexpr int kManyCandidates = 8;  // in 64 blocks
  probes.count = 4;
  const VoteBlocks vote = voteBlocks();
  std::array<std::uint32_t, 64> masks;
  while (at + 31 <= lastStart) {
    const int blocks = static_cast<int>(std::min<std::ptrdiff_t>((lastStart - at + 1) / 32, 64));
    // The blocks with candidates are taken in turn, each with at least one.
    std::uint64_t withCandidates = vote(at, blocks, probes, masks.data());
    int candidates = 0;
    for (; withCandidates != 0; withCandidates &= withCandidates - 1) {
      const int k = __builtin_ctzll(withCandidates);
      std::uint32_t mask = masks[k];
      do visit(at + 32 * k + __builtin_ctz(mask)), ++candidates;
      while ((mask &= mask - 1) != 0);
    }
    at += 32 * blocks;
    if (candidates > kManyCandidates) probes.count = kVoteProbes;
  }
  for (; at <= lastStart; ++at) {
    if (passesVote(at, probes)) visit(at);
  }
}

}  // namespace qvdict::dictionary
