#include "dictionary/probe_blocks.h"

#include "dictionary/unit_search.h"
#include "dictionary/vote_blocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QVDICT_WIDE_PROBES 1
#endif

namespace qvdict::dictionary {

std::uint64_t probeBlocksNarrow(const char16_t* from, int blocks, const ProbePair& probes,
                                std::uint64_t* hits) {
#if defined(__SSE2__)
  using unit_search_detail::probeHits;
  const __m128i first = _mm_set1_epi16(static_cast<short>(probes.unit[0]));
  const __m128i second = _mm_set1_epi16(static_cast<short>(probes.unit[1]));
  auto thirtyTwo = [&](const char16_t* at) {
    return std::uint64_t{probeHits(at, probes.offset[0], first, probes.offset[1], second)};
  };
  std::uint64_t withHits = 0;
  for (int k = 0; k < blocks; ++k) {
    hits[k] = thirtyTwo(from + 64 * k) | thirtyTwo(from + 64 * k + 32) << 32;
    withHits |= std::uint64_t{hits[k] != 0} << k;
  }
  return withHits;
#else
  std::uint64_t withHits = 0;
  for (int k = 0; k < blocks; ++k) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) {
      const char16_t* at = from + 64 * k + i;
      const bool agree =
          at[probes.offset[0]] == probes.unit[0] && at[probes.offset[1]] == probes.unit[1];
      mask |= static_cast<std::uint64_t>(agree) << i;
    }
    hits[k] = mask;
    withHits |= std::uint64_t{mask != 0} << k;
  }
  return withHits;
#endif
}

#if defined(QVDICT_WIDE_PROBES)
// No lambdas here: they would not share the function's instruction set.
__attribute__((target("avx2"))) std::uint64_t probeBlocksWide(const char16_t* from, int blocks,
                                                              const ProbePair& probes,
                                                              std::uint64_t* hits) {
  const __m256i first = _mm256_set1_epi16(static_cast<short>(probes.unit[0]));
  const __m256i second = _mm256_set1_epi16(static_cast<short>(probes.unit[1]));
  const auto* at0 = reinterpret_cast<const __m256i_u*>(from + probes.offset[0]);
  const auto* at1 = reinterpret_cast<const __m256i_u*>(from + probes.offset[1]);
  std::uint64_t withHits = 0;
  for (int k = 0; k < blocks; ++k) {
    std::uint64_t mask = 0;
#pragma GCC unroll 2
    for (int half = 0; half < 2; ++half) {
      __m256i agree[2];
#pragma GCC unroll 2
      for (int j = 0; j < 2; ++j) {
        const int v = 4 * k + 2 * half + j;  // 16 units per vector
        agree[j] = _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_loadu_si256(at0 + v), first),
                                    _mm256_cmpeq_epi16(_mm256_loadu_si256(at1 + v), second));
      }
      // Packing works within each 128-bit lane; the permutation puts the 32 bytes in order.
      const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(agree[0], agree[1]), 0xD8);
      mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(packed)))
              << (32 * half);
    }
    hits[k] = mask;
    withHits |= std::uint64_t{mask != 0} << k;
  }
  return withHits;
}
#else
std::uint64_t probeBlocksWide(const char16_t* from, int blocks, const ProbePair& probes,
                              std::uint64_t* hits) {
  return probeBlocksNarrow(from, blocks, probes, hits);
}
#endif

ProbeBlocks probeBlocks() {
  static const ProbeBlocks chosen = hasWideVectors() ? probeBlocksWide : probeBlocksNarrow;
  return chosen;
}

}  // namespace qvdict::dictionary
