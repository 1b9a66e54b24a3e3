#include "dictionary/vote_blocks.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QVDICT_WIDE_VOTES 1
#endif

namespace qvdict::dictionary {

namespace {

// The scalar rule, for processors without the vector units used here.
[[maybe_unused]] std::uint64_t voteBlocksScalar(const char16_t* from, int blocks,
                                                const VoteProbes& probes, std::uint32_t* masks) {
  std::uint64_t withCandidates = 0;
  for (int k = 0; k < blocks; ++k) {
    std::uint32_t mask = 0;
    for (int i = 0; i < 32; ++i)
      mask |= static_cast<std::uint32_t>(passesVote(from + 32 * k + i, probes)) << i;
    masks[k] = mask;
    withCandidates |= std::uint64_t{mask != 0} << k;
  }
  return withCandidates;
}

}  // namespace

// Both widths pass a window that agrees with all probes but one. With four, that is both of one
// pair and one of the other; with six, each agreeing probe adds -1 to a lane, and the sum must
// be -5 or less. The compares are combined as a tree, so that they do not wait on one another.
#if defined(__SSE2__)
template <int kProbes>
std::uint64_t voteBlocksNarrowOf(const char16_t* from, int blocks, const VoteProbes& probes,
                                 std::uint32_t* masks) {
  __m128i units[kProbes];
  for (int p = 0; p < kProbes; ++p) units[p] = _mm_set1_epi16(static_cast<short>(probes.unit[p]));
  auto agrees = [&](const char16_t* at, int p) {
    return _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + probes.offset[p])),
                           units[p]);
  };
  auto eight = [&](const char16_t* at) {
    const __m128i a = agrees(at, 0), b = agrees(at, 1), c = agrees(at, 2), d = agrees(at, 3);
    if constexpr (kProbes == 4) {
      return _mm_or_si128(_mm_and_si128(_mm_and_si128(a, b), _mm_or_si128(c, d)),
                          _mm_and_si128(_mm_and_si128(c, d), _mm_or_si128(a, b)));
    } else {
      const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, d)),
                                        _mm_add_epi16(agrees(at, 4), agrees(at, 5)));
      return _mm_cmpgt_epi16(_mm_set1_epi16(-4), sum);
    }
  };
  std::uint64_t withCandidates = 0;
  for (int k = 0; k < blocks; ++k) {
    const char16_t* at = from + 32 * k;
    const auto low =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(eight(at), eight(at + 8))));
    const auto high = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_packs_epi16(eight(at + 16), eight(at + 24))));
    masks[k] = low | high << 16;
    withCandidates |= std::uint64_t{masks[k] != 0} << k;
  }
  return withCandidates;
}

std::uint64_t voteBlocksNarrow(const char16_t* from, int blocks, const VoteProbes& probes,
                               std::uint32_t* masks) {
  if (probes.count == 4) return voteBlocksNarrowOf<4>(from, blocks, probes, masks);
  return voteBlocksNarrowOf<kVoteProbes>(from, blocks, probes, masks);
}
#else
std::uint64_t voteBlocksNarrow(const char16_t* from, int blocks, const VoteProbes& probes,
                               std::uint32_t* masks) {
  return voteBlocksScalar(from, blocks, probes, masks);
}
#endif

#if defined(QVDICT_WIDE_VOTES)
// No lambdas here: they would not share the function's instruction set.
template <int kProbes>
__attribute__((target("avx2"))) std::uint64_t voteBlocksWideOf(const char16_t* from, int blocks,
                                                               const VoteProbes& probes,
                                                               std::uint32_t* masks) {
  const __m256i unit0 = _mm256_set1_epi16(static_cast<short>(probes.unit[0]));
  const __m256i unit1 = _mm256_set1_epi16(static_cast<short>(probes.unit[1]));
  const __m256i unit2 = _mm256_set1_epi16(static_cast<short>(probes.unit[2]));
  const __m256i unit3 = _mm256_set1_epi16(static_cast<short>(probes.unit[3]));
  const __m256i unit4 = _mm256_set1_epi16(static_cast<short>(probes.unit[4]));
  const __m256i unit5 = _mm256_set1_epi16(static_cast<short>(probes.unit[5]));
  const auto* at0 = reinterpret_cast<const __m256i_u*>(from + probes.offset[0]);
  const auto* at1 = reinterpret_cast<const __m256i_u*>(from + probes.offset[1]);
  const auto* at2 = reinterpret_cast<const __m256i_u*>(from + probes.offset[2]);
  const auto* at3 = reinterpret_cast<const __m256i_u*>(from + probes.offset[3]);
  const auto* at4 = reinterpret_cast<const __m256i_u*>(from + probes.offset[4]);
  const auto* at5 = reinterpret_cast<const __m256i_u*>(from + probes.offset[5]);
  __m256i votes[2];
  std::uint64_t withCandidates = 0;
  for (int k = 0; k < blocks; ++k) {
    for (int half = 0; half < 2; ++half) {
      const int v = 2 * k + half;  // 16 units per vector
      const __m256i a = _mm256_cmpeq_epi16(_mm256_loadu_si256(at0 + v), unit0);
      const __m256i b = _mm256_cmpeq_epi16(_mm256_loadu_si256(at1 + v), unit1);
      const __m256i c = _mm256_cmpeq_epi16(_mm256_loadu_si256(at2 + v), unit2);
      const __m256i d = _mm256_cmpeq_epi16(_mm256_loadu_si256(at3 + v), unit3);
      if constexpr (kProbes == 4) {
        votes[half] =
            _mm256_or_si256(_mm256_and_si256(_mm256_and_si256(a, b), _mm256_or_si256(c, d)),
                            _mm256_and_si256(_mm256_and_si256(c, d), _mm256_or_si256(a, b)));
      } else {
        const __m256i e = _mm256_cmpeq_epi16(_mm256_loadu_si256(at4 + v), unit4);
        const __m256i f = _mm256_cmpeq_epi16(_mm256_loadu_si256(at5 + v), unit5);
        const __m256i sum =
            _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(a, b), _mm256_add_epi16(c, d)),
                             _mm256_add_epi16(e, f));
        votes[half] = _mm256_cmpgt_epi16(_mm256_set1_epi16(-4), sum);
      }
    }
    // Packing works within each 128-bit lane; the permutation puts the 32 bytes in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(votes[0], votes[1]), 0xD8);
    masks[k] = static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
    withCandidates |= std::uint64_t{masks[k] != 0} << k;
  }
  return withCandidates;
}

std::uint64_t voteBlocksWide(const char16_t* from, int blocks, const VoteProbes& probes,
                             std::uint32_t* masks) {
  if (probes.count == 4) return voteBlocksWideOf<4>(from, blocks, probes, masks);
  return voteBlocksWideOf<kVoteProbes>(from, blocks, probes, masks);
}

bool hasWideVectors() { return __builtin_cpu_supports("avx2"); }
#else
std::uint64_t voteBlocksWide(const char16_t* from, int blocks, const VoteProbes& probes,
                             std::uint32_t* masks) {
  return voteBlocksNarrow(from, blocks, probes, masks);
}

bool hasWideVectors() { return false; }
#endif

VoteBlocks voteBlocks() {
  static const VoteBlocks chosen = hasWideVectors() ? voteBlocksWide : voteBlocksNarrow;
  return chosen;
}

}  // namespace qvdict::dictionary
