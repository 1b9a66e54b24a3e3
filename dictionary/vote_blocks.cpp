#include "dictionary/vote_blocks.h"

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

#if defined(__SSE2__)
void voteBlocksNarrow(const char16_t* from, int blocks, const VoteProbes& probes,
                      std::uint32_t* masks) {
  const __m128i unit0 = _mm_set1_epi16(static_cast<short>(probes.unit[0]));
  const __m128i unit1 = _mm_set1_epi16(static_cast<short>(probes.unit[1]));
  const __m128i unit2 = _mm_set1_epi16(static_cast<short>(probes.unit[2]));
  const __m128i unit3 = _mm_set1_epi16(static_cast<short>(probes.unit[3]));
  const char16_t* at0 = from + probes.offset[0];
  const char16_t* at1 = from + probes.offset[1];
  const char16_t* at2 = from + probes.offset[2];
  const char16_t* at3 = from + probes.offset[3];
  auto load = [](const char16_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  };
  // At least three of four: both of one pair and one of the other.
  auto eight = [&](int i) {
    const __m128i a = _mm_cmpeq_epi16(load(at0 + i), unit0);
    const __m128i b = _mm_cmpeq_epi16(load(at1 + i), unit1);
    const __m128i c = _mm_cmpeq_epi16(load(at2 + i), unit2);
    const __m128i d = _mm_cmpeq_epi16(load(at3 + i), unit3);
    return _mm_or_si128(_mm_and_si128(_mm_and_si128(a, b), _mm_or_si128(c, d)),
                        _mm_and_si128(_mm_and_si128(c, d), _mm_or_si128(a, b)));
  };
  for (int k = 0; k < blocks; ++k) {
    const int i = 32 * k;
    const auto low =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(eight(i), eight(i + 8))));
    const auto high = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_packs_epi16(eight(i + 16), eight(i + 24))));
    masks[k] = low | high << 16;
  }
}
#else
void voteBlocksNarrow(const char16_t* from, int blocks, const VoteProbes& probes,
                      std::uint32_t* masks) {
  voteBlocksScalar(from, blocks, probes, masks);
}
#endif

#if defined(QVDICT_WIDE_VOTES)
// No lambdas here: they would not share the function's instruction set.
__attribute__((target("avx2"))) void voteBlocksWide(const char16_t* from, int blocks,
                                                    const VoteProbes& probes,
                                                    std::uint32_t* masks) {
  const __m256i unit0 = _mm256_set1_epi16(static_cast<short>(probes.unit[0]));
  const __m256i unit1 = _mm256_set1_epi16(static_cast<short>(probes.unit[1]));
  const __m256i unit2 = _mm256_set1_epi16(static_cast<short>(probes.unit[2]));
  const __m256i unit3 = _mm256_set1_epi16(static_cast<short>(probes.unit[3]));
  const auto* at0 = reinterpret_cast<const __m256i_u*>(from + probes.offset[0]);
  const auto* at1 = reinterpret_cast<const __m256i_u*>(from + probes.offset[1]);
  const auto* at2 = reinterpret_cast<const __m256i_u*>(from + probes.offset[2]);
  const auto* at3 = reinterpret_cast<const __m256i_u*>(from + probes.offset[3]);
  __m256i votes[2];
  for (int k = 0; k < blocks; ++k) {
    for (int half = 0; half < 2; ++half) {
      const int v = 2 * k + half;  // 16 units per vector
      const __m256i a = _mm256_cmpeq_epi16(_mm256_loadu_si256(at0 + v), unit0);
      const __m256i b = _mm256_cmpeq_epi16(_mm256_loadu_si256(at1 + v), unit1);
      const __m256i c = _mm256_cmpeq_epi16(_mm256_loadu_si256(at2 + v), unit2);
      const __m256i d = _mm256_cmpeq_epi16(_mm256_loadu_si256(at3 + v), unit3);
      votes[half] =
          _mm256_or_si256(_mm256_and_si256(_mm256_and_si256(a, b), _mm256_or_si256(c, d)),
                          _mm256_and_si256(_mm256_and_si256(c, d), _mm256_or_si256(a, b)));
    }
    // Packing works within each 128-bit lane; the permutation puts the 32 bytes in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(votes[0], votes[1]), 0xD8);
    masks[k] = static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
  }
}

bool hasWideVotes() { return __builtin_cpu_supports("avx2"); }
#else
void voteBlocksWide(const char16_t* from, int blocks, const VoteProbes& probes,
                    std::uint32_t* masks) {
  voteBlocksNarrow(from, blocks, probes, masks);
}

bool hasWideVotes() { return false; }
#endif

VoteBlocks voteBlocks() {
  static const VoteBlocks chosen = hasWideVotes() ? voteBlocksWide : voteBlocksNarrow;
  return chosen;
}

}  // namespace qvdict::dictionary
