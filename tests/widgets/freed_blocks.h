// The widget tests' own global allocation functions: every block comes from malloc and goes back
// to free, except the blocks a FreedBlockWatch tracks. Deleting one of those does not hand it back
// but fills it with kFreedByte and keeps it, so a test can tell whether an object was freed (a
// record freed with its window, say) and whether anything wrote to it afterwards. The kept blocks
// go back to the heap when the watch ends.
#pragma once

inline constexpr unsigned char kFreedByte = 0xA5;

class FreedBlockWatch {
 public:
  FreedBlockWatch();  // one at a time
  ~FreedBlockWatch();
  FreedBlockWatch(const FreedBlockWatch&) = delete;
  FreedBlockWatch& operator=(const FreedBlockWatch&) = delete;

  // Watches the block that starts at `address` (an object made with new).
  void track(const void* address) const;
  // Whether that block was deleted since it was tracked. Its bytes stay readable and writable
  // until the watch ends.
  bool freed(const void* address) const;
};
