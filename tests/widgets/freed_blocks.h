// The widget tests' own global allocation functions: every block comes from malloc and goes back
// to free, except while a FreedBlockWatch lives. Then a deleted block is not handed back but kept,
// filled with kFreedByte, so a test can tell which objects were freed (a record freed with its
// window, say) and whether anything wrote to one afterwards. The kept blocks go back to the heap
// when the watch ends.
#pragma once

#include <cstddef>

inline constexpr unsigned char kFreedByte = 0xA5;

class FreedBlockWatch {
 public:
  FreedBlockWatch();  // one at a time
  ~FreedBlockWatch();
  FreedBlockWatch(const FreedBlockWatch&) = delete;
  FreedBlockWatch& operator=(const FreedBlockWatch&) = delete;

  // Whether the block starting at `address` was deleted since the watch began. Its bytes stay
  // readable and writable until the watch ends.
  bool freed(const void* address) const;
};
