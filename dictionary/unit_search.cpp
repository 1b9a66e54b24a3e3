#include "dictionary/unit_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool sameUnits(const char16_t* a, const char16_t* b, std::size_t count) {
  return std::memcmp(a, b, count * sizeof(char16_t)) == 0;
}

}  // namespace

const char16_t* findUnits(const char16_t* begin, const char16_t* end, const char16_t* needle, std::size_t m) {
  if (m == 0 || static_cast<std::size_t>(end - begin) < m) return end;
  const char16_t* lastStart = end - m;  // the last position where the needle fits
  const char16_t* at = begin;
#if defined(__SSE2__)
  // Compare the needle's first and last units at eight positions at once; only positions where
  // both agree are compared in full.
  const __m128i first = _mm_set1_epi16(static_cast<short>(needle[0]));
  const __m128i last = _mm_set1_epi16(static_cast<short>(needle[m - 1]));
  for (; at + 7 <= lastStart; at += 8) {
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + m - 1));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, last))));
    while (mask != 0) {
      const int offset = __builtin_ctz(mask) / 2;  // two mask bits per unit
      if (sameUnits(at + offset + 1, needle + 1, m > 2 ? m - 2 : 0)) return at + offset;
      mask &= ~(3u << (offset * 2));
    }
  }
#endif
  for (; at <= lastStart; ++at) {
    if (at[0] == needle[0] && sameUnits(at + 1, needle + 1, m - 1)) return at;
  }
  return end;
}
