/*
 * Finds, for blocks of 32 consecutive window starts in UTF-16 text, the windows that agree with
 * all but at most one of 4 or 6 probe units, at one position at a time or on 128-, 256- or 512-bit
 * vectors. Each variant sets bit i of masks[k] for a passing window at from + 32 * k + i and
 * returns a word with bit k set when masks[k] has any bit. The vector variants are templates on
 * the probe count, and a small wrapper picks the instantiation from probes.count at each call.
 * voteBlocksOf maps a width to one wrapper, and voteBlocks makes that choice once from
 * widestVectors and keeps it.
 */
#include "dictionary/vote_blocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined only on x86, where the 256- and 512-bit variants below are compiled under target
// attributes; elsewhere only the 128-bit or scalar path exists.
#define QVDICT_X86_VECTORS 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qvdict::dictionary {

namespace {

// Every width passes a window that agrees with all probes but one. With four, that is both of one
// pair and one of the other. With six on vectors, each agreeing probe adds -1 to a lane, and the
// sum must be -5 or less; on masks, all of one three and two of the other three. The compares are
// combined as a tree, so that they do not wait on one another.

// The rule one window at a time, for processors without the vector units used here.
[[maybe_unused]] std::uint64_t voteBlocksScalar(const char16_t* from, int blocks,
                                                const VoteProbes& probes, std::uint32_t* masks) {
  // Bit k of the result is shifted by k, so blocks must stay at most 64.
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

#if defined(__SSE2__)
// The probe count is a template argument so that the if constexpr branches below cost nothing at
// run time.
template <int kProbes>
std::uint64_t voteBlocks128Of(const char16_t* from, int blocks, const VoteProbes& probes,
                              std::uint32_t* masks) {
  __m128i units[kProbes];
  for (int p = 0; p < kProbes; ++p) units[p] = _mm_set1_epi16(static_cast<short>(probes.unit[p]));
  // Loads the 8 units at probe p's offset from `at` and gives a lane of all ones where the unit
  // matches, 0 elsewhere.
  auto agrees = [&](const char16_t* at, int p) {
    return _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + probes.offset[p])),
                           units[p]);
  };
  // The vote for the 8 windows starting at `at`, as 16-bit lanes of all ones or 0.
  auto eight = [&](const char16_t* at) {
    const __m128i a = agrees(at, 0), b = agrees(at, 1), c = agrees(at, 2), d = agrees(at, 3);
    if constexpr (kProbes == 4) {
      // Three of four agree exactly when both of one pair agree and at least one of the other pair
      // does: with a, b and c agreeing and d not, the first term holds.
      return _mm_or_si128(_mm_and_si128(_mm_and_si128(a, b), _mm_or_si128(c, d)),
                          _mm_and_si128(_mm_and_si128(c, d), _mm_or_si128(a, b)));
    } else {
      const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, d)),
                                        _mm_add_epi16(agrees(at, 4), agrees(at, 5)));
      // Six agreeing lanes give -6 and five give -5, and -4 > -5 holds; four give -4, which fails.
      return _mm_cmpgt_epi16(_mm_set1_epi16(-4), sum);
    }
  };
  std::uint64_t withCandidates = 0;
  for (int k = 0; k < blocks; ++k) {
    const char16_t* at = from + 32 * k;
    // Saturating packs turn each -1 or 0 word into a 0xFF or 0 byte, so the byte movemask gives
    // one bit per window: windows 0 to 15 here.
    const auto low =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(eight(at), eight(at + 8))));
    const auto high = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_packs_epi16(eight(at + 16), eight(at + 24))));
    // Windows 16 to 31 go into the upper half of the block's mask.
    masks[k] = low | high << 16;
    withCandidates |= std::uint64_t{masks[k] != 0} << k;
  }
  return withCandidates;
}

std::uint64_t voteBlocks128(const char16_t* from, int blocks, const VoteProbes& probes,
                            std::uint32_t* masks) {
  // Any count other than 4 takes the six-probe form; passesVote's rule is the same for both.
  if (probes.count == 4) return voteBlocks128Of<4>(from, blocks, probes, masks);
  return voteBlocks128Of<kVoteProbes>(from, blocks, probes, masks);
}
#else
std::uint64_t voteBlocks128(const char16_t* from, int blocks, const VoteProbes& probes,
                            std::uint32_t* masks) {
  return voteBlocksScalar(from, blocks, probes, masks);
}
#endif

#if defined(QVDICT_X86_VECTORS)
// No lambdas in the wider ones: they would not share the function's instruction set.
template <int kProbes>
__attribute__((target("avx2"))) std::uint64_t voteBlocks256Of(const char16_t* from, int blocks,
                                                              const VoteProbes& probes,
                                                              std::uint32_t* masks) {
  const __m256i unit0 = _mm256_set1_epi16(static_cast<short>(probes.unit[0]));
  const __m256i unit1 = _mm256_set1_epi16(static_cast<short>(probes.unit[1]));
  const __m256i unit2 = _mm256_set1_epi16(static_cast<short>(probes.unit[2]));
  const __m256i unit3 = _mm256_set1_epi16(static_cast<short>(probes.unit[3]));
  const __m256i unit4 = _mm256_set1_epi16(static_cast<short>(probes.unit[4]));
  const __m256i unit5 = _mm256_set1_epi16(static_cast<short>(probes.unit[5]));
  // The unaligned vector type makes at0 + v step by 16 units, so vector v of probe 0 starts at
  // from + offset[0] + 16 * v.
  const auto* at0 = reinterpret_cast<const __m256i_u*>(from + probes.offset[0]);
  const auto* at1 = reinterpret_cast<const __m256i_u*>(from + probes.offset[1]);
  const auto* at2 = reinterpret_cast<const __m256i_u*>(from + probes.offset[2]);
  const auto* at3 = reinterpret_cast<const __m256i_u*>(from + probes.offset[3]);
  const auto* at4 = reinterpret_cast<const __m256i_u*>(from + probes.offset[4]);
  const auto* at5 = reinterpret_cast<const __m256i_u*>(from + probes.offset[5]);
  // The two 16-window halves of the block, packed together below.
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
        // Same test as the 128-bit one: a sum of -5 or -6 passes.
        votes[half] = _mm256_cmpgt_epi16(_mm256_set1_epi16(-4), sum);
      }
    }
    // Packing works within each 128-bit lane; the permutation puts the 32 bytes in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(votes[0], votes[1]), 0xD8);
    // After the permutation, byte i of the packed vector is window i, so the movemask is the
    // block's 32-bit mask directly.
    masks[k] = static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
    withCandidates |= std::uint64_t{masks[k] != 0} << k;
  }
  return withCandidates;
}

std::uint64_t voteBlocks256(const char16_t* from, int blocks, const VoteProbes& probes,
                            std::uint32_t* masks) {
  if (probes.count == 4) return voteBlocks256Of<4>(from, blocks, probes, masks);
  return voteBlocks256Of<kVoteProbes>(from, blocks, probes, masks);
}

// A 512-bit compare gives the 32 lanes of a block as a mask at once.
template <int kProbes>
__attribute__((target("avx512bw"))) std::uint64_t voteBlocks512Of(const char16_t* from, int blocks,
                                                                  const VoteProbes& probes,
                                                                  std::uint32_t* masks) {
  const __m512i unit0 = _mm512_set1_epi16(static_cast<short>(probes.unit[0]));
  const __m512i unit1 = _mm512_set1_epi16(static_cast<short>(probes.unit[1]));
  const __m512i unit2 = _mm512_set1_epi16(static_cast<short>(probes.unit[2]));
  const __m512i unit3 = _mm512_set1_epi16(static_cast<short>(probes.unit[3]));
  const __m512i unit4 = _mm512_set1_epi16(static_cast<short>(probes.unit[4]));
  const __m512i unit5 = _mm512_set1_epi16(static_cast<short>(probes.unit[5]));
  // Plain unit pointers here: one 512-bit load covers the 32 units of a block, so block k starts
  // 32 * k units on.
  const char16_t* const at0 = from + probes.offset[0];
  const char16_t* const at1 = from + probes.offset[1];
  const char16_t* const at2 = from + probes.offset[2];
  const char16_t* const at3 = from + probes.offset[3];
  const char16_t* const at4 = from + probes.offset[4];
  const char16_t* const at5 = from + probes.offset[5];
  std::uint64_t withCandidates = 0;
  for (int k = 0; k < blocks; ++k) {
    const int v = 32 * k;
    // Each compare yields a 32-bit mask with bit i set where window i's unit matches, so the vote
    // runs on ordinary integers.
    const std::uint32_t a = _mm512_cmpeq_epi16_mask(_mm512_loadu_si512(at0 + v), unit0);
    const std::uint32_t b = _mm512_cmpeq_epi16_mask(_mm512_loadu_si512(at1 + v), unit1);
    const std::uint32_t c = _mm512_cmpeq_epi16_mask(_mm512_loadu_si512(at2 + v), unit2);
    const std::uint32_t d = _mm512_cmpeq_epi16_mask(_mm512_loadu_si512(at3 + v), unit3);
    std::uint32_t mask;
    if constexpr (kProbes == 4) {
      // The same three-of-four rule as the narrower widths, applied to all 32 windows at once with
      // bit operations.
      mask = (a & b & (c | d)) | (c & d & (a | b));
    } else {
      const std::uint32_t e = _mm512_cmpeq_epi16_mask(_mm512_loadu_si512(at4 + v), unit4);
      const std::uint32_t f = _mm512_cmpeq_epi16_mask(_mm512_loadu_si512(at5 + v), unit5);
      // Set where at least two of a, b and c agree; twoOfSecond does the same for d, e and f.
      const std::uint32_t twoOfFirst = (a & b) | (c & (a | b));
      const std::uint32_t twoOfSecond = (d & e) | (f & (d | e));
      // If only e misses, a & b & c holds and twoOfSecond holds through d & f, so the window
      // passes; two misses in either three fail both terms.
      mask = (a & b & c & twoOfSecond) | (d & e & f & twoOfFirst);
    }
    masks[k] = mask;
    withCandidates |= std::uint64_t{mask != 0} << k;
  }
  return withCandidates;
}

std::uint64_t voteBlocks512(const char16_t* from, int blocks, const VoteProbes& probes,
                            std::uint32_t* masks) {
  if (probes.count == 4) return voteBlocks512Of<4>(from, blocks, probes, masks);
  return voteBlocks512Of<kVoteProbes>(from, blocks, probes, masks);
}
#endif

}  // namespace

// Asking for a width the processor lacks would run instructions it cannot execute, so callers pass
// widestVectors or something narrower.
VoteBlocks voteBlocksOf(VectorWidth width) {
#if defined(QVDICT_X86_VECTORS)
  switch (width) {
    case VectorWidth::k512: return voteBlocks512;
    case VectorWidth::k256: return voteBlocks256;
    // k128 leaves the switch and takes the common 128-bit return below.
    case VectorWidth::k128: break;
  }
#endif
  (void)width;
  return voteBlocks128;
}

VoteBlocks voteBlocks() {
  // A function-local static is initialised once and thread-safely, so the processor is checked
  // only on the first call.
  static const VoteBlocks chosen = voteBlocksOf(widestVectors());
  return chosen;
}

}  // namespace qvdict::dictionary
