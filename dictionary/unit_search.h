// Finding every place where a short run of UTF-16 units occurs in a long buffer, eight positions
// at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qvdict::dictionary {

// Calls visit(position) for every position in [begin, end) where `needle` (not empty) starts and
// lies wholly inside the range, in increasing order.
template <typename Visit>
void forEachOccurrence(const char16_t* begin, const char16_t* end, std::u16string_view needle,
                       Visit&& visit) {
  const std::size_t m = needle.size();
  if (m == 0 || static_cast<std::size_t>(end - begin) < m) return;
  const char16_t* lastStart = end - m;  // the last position where the needle fits
  const std::size_t middleBytes = m > 2 ? (m - 2) * sizeof(char16_t) : 0;
  const char16_t* at = begin;
#if defined(__SSE2__)
  // Compare the needle's first and last units at 32 positions at once; only positions where both
  // agree are compared in full. Wide steps keep the loop's branches predictable when hits are many.
  const __m128i first = _mm_set1_epi16(static_cast<short>(needle[0]));
  const __m128i last = _mm_set1_epi16(static_cast<short>(needle[m - 1]));
  auto agreeing = [&](const char16_t* from) {  // two mask bits per position
    __m128i agree = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), first);
    if (m > 1) {
      const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + m - 1));
      agree = _mm_and_si128(agree, _mm_cmpeq_epi16(ends, last));
    }
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(agree)));
  };
  constexpr int kStep = 32;
  for (; at + kStep - 1 <= lastStart; at += kStep) {
    std::uint64_t mask =
        agreeing(at) | agreeing(at + 8) << 16 | agreeing(at + 16) << 32 | agreeing(at + 24) << 48;
    while (mask != 0) {
      const int offset = __builtin_ctzll(mask) / 2;
      if (middleBytes == 0 || std::memcmp(at + offset + 1, needle.data() + 1, middleBytes) == 0)
        visit(at + offset);
      mask &= mask - 1;
      mask &= mask - 1;
    }
  }
#endif
  for (; at <= lastStart; ++at) {
    if (at[0] == needle[0] &&
        std::memcmp(at + 1, needle.data() + 1, (m - 1) * sizeof(char16_t)) == 0)
      visit(at);
  }
}

}  // namespace qvdict::dictionary
