/*
 * Finds which of 64 window positions in each block agree with both probes of a ProbePair, one
 * 64-bit hit mask per block, plus a mask of the blocks that have any hit. Three versions build the
 * same masks. A 128-bit one uses probeHits, or a plain loop without SSE2. On x86, an AVX2 and an
 * AVX-512BW one are compiled for those instruction sets. probeBlocksOf maps a width to its
 * version, and probeBlocks picks one from widestVectors.
 */
#include "dictionary/probe_blocks.h"

#include "dictionary/unit_search.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Gates the AVX2 and AVX-512BW versions and their choice in probeBlocksOf.
#define QVDICT_X86_VECTORS 1
#endif

namespace qvdict::dictionary {

namespace {

std::uint64_t probeBlocks128(const char16_t* from, int blocks, const ProbePair& probes,
                             std::uint64_t* hits) {
  std::uint64_t withHits = 0;
#if defined(__SSE2__)
  using unit_search_detail::probeHits;
  const __m128i first = _mm_set1_epi16(static_cast<short>(probes.unit[0]));
  const __m128i second = _mm_set1_epi16(static_cast<short>(probes.unit[1]));
  auto thirtyTwo = [&](const char16_t* at) {
    return std::uint64_t{probeHits(at, probes.offset[0], first, probes.offset[1], second)};
  };
  for (int k = 0; k < blocks; ++k) {
    // The shift binds tighter than the or, so the first 32 positions give bits 0 to 31 and the
    // next 32 give bits 32 to 63.
    hits[k] = thirtyTwo(from + 64 * k) | thirtyTwo(from + 64 * k + 32) << 32;
    // Bit k marks a block with a hit; k must stay below 64, since a shift by 64 or more is
    // undefined.
    withHits |= std::uint64_t{hits[k] != 0} << k;
  }
#else
  for (int k = 0; k < blocks; ++k) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) {
      const char16_t* at = from + 64 * k + i;
      // Position i agrees when the units at offset[0] and offset[1] from it both equal their
      // probes.
      const bool agree =
          at[probes.offset[0]] == probes.unit[0] && at[probes.offset[1]] == probes.unit[1];
      mask |= static_cast<std::uint64_t>(agree) << i;
    }
    hits[k] = mask;
    withHits |= std::uint64_t{mask != 0} << k;
  }
#endif
  return withHits;
}

#if defined(QVDICT_X86_VECTORS)
// No lambdas in the wider ones: they would not share the function's instruction set.
__attribute__((target("avx2"))) std::uint64_t probeBlocks256(const char16_t* from, int blocks,
                                                             const ProbePair& probes,
                                                             std::uint64_t* hits) {
  const __m256i first = _mm256_set1_epi16(static_cast<short>(probes.unit[0]));
  const __m256i second = _mm256_set1_epi16(static_cast<short>(probes.unit[1]));
  // Indexed in 16-unit vectors, so vectors 4k to 4k+3 hold block k's 64 positions as seen from
  // each probe's offset.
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
      // movemask returns an int; going through uint32_t keeps a set bit 31 from sign-extending
      // over the upper half's 32 bits.
      mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(packed)))
              << (32 * half);
    }
    hits[k] = mask;
    withHits |= std::uint64_t{mask != 0} << k;
  }
  return withHits;
}

// A 512-bit compare gives 32 positions as a mask at once; the second probe is compared only
// where the first agrees.
__attribute__((target("avx512bw"))) std::uint64_t probeBlocks512(const char16_t* from, int blocks,
                                                                 const ProbePair& probes,
                                                                 std::uint64_t* hits) {
  const __m512i first = _mm512_set1_epi16(static_cast<short>(probes.unit[0]));
  const __m512i second = _mm512_set1_epi16(static_cast<short>(probes.unit[1]));
  const char16_t* const at0 = from + probes.offset[0];
  const char16_t* const at1 = from + probes.offset[1];
  std::uint64_t withHits = 0;
  for (int k = 0; k < blocks; ++k) {
    std::uint64_t mask = 0;
#pragma GCC unroll 2
    for (int half = 0; half < 2; ++half) {
      // Counted in units: the half of block k starting at 64k + 32 * half fills mask bits 32 *
      // half to 32 * half + 31.
      const int v = 64 * k + 32 * half;
      const __mmask32 agree =
          _mm512_mask_cmpeq_epi16_mask(_mm512_cmpeq_epi16_mask(_mm512_loadu_si512(at0 + v), first),
                                       _mm512_loadu_si512(at1 + v), second);
      mask |= std::uint64_t{agree} << (32 * half);
    }
    hits[k] = mask;
    withHits |= std::uint64_t{mask != 0} << k;
  }
  return withHits;
}
#endif

}  // namespace

ProbeBlocks probeBlocksOf(VectorWidth width) {
#if defined(QVDICT_X86_VECTORS)
  switch (width) {
    case VectorWidth::k512: return probeBlocks512;
    case VectorWidth::k256: return probeBlocks256;
    case VectorWidth::k128: break;
  }
#endif
  (void)width;
  // Reached for k128, and for every width on builds without x86 vectors.
  return probeBlocks128;
}

ProbeBlocks probeBlocks() {
  // Chosen on the first call and kept, so widestVectors is asked only once.
  static const ProbeBlocks chosen = probeBlocksOf(widestVectors());
  return chosen;
}

}  // namespace qvdict::dictionary
