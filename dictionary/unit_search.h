// Finding a short run of UTF-16 units in a long buffer, eight positions at a time.
#pragma once

#include <cstddef>

// The first position in [begin, end) where the m units of `needle` (m >= 1) start and lie wholly
// inside the range; `end` when there is none.
const char16_t* findUnits(const char16_t* begin, const char16_t* end, const char16_t* needle, std::size_t m);
