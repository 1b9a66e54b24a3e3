#include "dictionary/vote_blocks.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QVDICT_WIDE_VOTES 1
#endif

namespace qvdict::dictionary {

namespace {

// The scalar rule, for processors without the vector units used here.
[[maybe_unused]] void voteBlocksScalar(const char16_t* from, int blocks, const VoteProbes& probes,
                                       std::uint32_t* masks) {
  for (int k = 0; k < blocks; ++k) {
    std::uint32_t mask = 0;
    for (int i = 0; i < 32; ++i)
      mask |= static_cast<std::uint32_t>(passesVote(from + 32 * k + i, probes)) << i;
    masks[k] = mask;
  }
}

}  // namespace

// Both widths add the probes' agreements: each agreeing probe adds -1 to a lane, and a window
// passes at kProbes - 1 agreeing or more.
#if defined(__SSE2__)
template <int kProbes>
void voteBlocksNarrowOf(const char16_t* from, int blocks, const VoteProbes& probes,
                        std::uint32_t* masks) {
  __m128i units[kProbes];
  for (int p = 0; p < kProbes; ++p) units[p] = _mm_set1_epi16(static_cast<short>(probes.unit[p]));
  const __m128i passBelow = _mm_set1_epi16(static_cast<short>(2 - kProbes));
  auto eight = [&](const char16_t* at) {
    __m128i sum = _mm_setzero_si128();
#pragma GCC unroll 8
    for (int p = 0; p < kProbes; ++p) {
      const __m128i units8 =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + probes.offset[p]));
      sum = _mm_add_epi16(sum, _mm_cmpeq_epi16(units8, units[p]));
    }
    return _mm_cmpgt_epi16(passBelow, sum);
  };
  for (int k = 0; k < blocks; ++k) {
    const char16_t* at = from + 32 * k;
    const auto low =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(eight(at), eight(at + 8))));
    const auto high = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_packs_epi16(eight(at + 16), eight(at + 24))));
    masks[k] = low | high << 16;
  }
}

void voteBlocksNarrow(const char16_t* from, int blocks, const VoteProbes& probes,
                      std::uint32_t* masks) {
  if (probes.count == 4) return voteBlocksNarrowOf<4>(from, blocks, probes, masks);
  voteBlocksNarrowOf<kVoteProbes>(from, blocks, probes, masks);
}
#else
void voteBlocksNarrow(const char16_t* from, int blocks, const VoteProbes& probes,
                      std::uint32_t* masks) {
  voteBlocksScalar(from, blocks, probes, masks);
}
#endif

#if defined(QVDICT_WIDE_VOTES)
// No lambdas here: they would not share the function's instruction set.
template <int kProbes>
__attribute__((target("avx2"))) void voteBlocksWideOf(const char16_t* from, int blocks,
                                                      const VoteProbes& probes,
                                                      std::uint32_t* masks) {
  __m256i units[kProbes];
  const __m256i_u* at[kProbes];
#pragma GCC unroll 8
  for (int p = 0; p < kProbes; ++p) {
    units[p] = _mm256_set1_epi16(static_cast<short>(probes.unit[p]));
    at[p] = reinterpret_cast<const __m256i_u*>(from + probes.offset[p]);
  }
  const __m256i passBelow = _mm256_set1_epi16(static_cast<short>(2 - kProbes));
  __m256i votes[2];
  for (int k = 0; k < blocks; ++k) {
    for (int half = 0; half < 2; ++half) {
      const int v = 2 * k + half;  // 16 units per vector
      __m256i sum = _mm256_setzero_si256();
#pragma GCC unroll 8
      for (int p = 0; p < kProbes; ++p)
        sum = _mm256_add_epi16(sum, _mm256_cmpeq_epi16(_mm256_loadu_si256(at[p] + v), units[p]));
      votes[half] = _mm256_cmpgt_epi16(passBelow, sum);
    }
    // Packing works within each 128-bit lane; the permutation puts the 32 bytes in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(votes[0], votes[1]), 0xD8);
    masks[k] = static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
  }
}

void voteBlocksWide(const char16_t* from, int blocks, const VoteProbes& probes,
                    std::uint32_t* masks) {
  if (probes.count == 4) return voteBlocksWideOf<4>(from, blocks, probes, masks);
  voteBlocksWideOf<kVoteProbes>(from, blocks, probes, masks);
}

bool hasWideVectors() { return __builtin_cpu_supports("avx2"); }
#else
void voteBlocksWide(const char16_t* from, int blocks, const VoteProbes& probes,
                    std::uint32_t* masks) {
  voteBlocksNarrow(from, blocks, probes, masks);
}

bool hasWideVectors() { return false; }
#endif

VoteBlocks voteBlocks() {
  static const VoteBlocks chosen = hasWideVectors() ? voteBlocksWide : voteBlocksNarrow;
  return chosen;
}

}  // namespace qvdict::dictionary
