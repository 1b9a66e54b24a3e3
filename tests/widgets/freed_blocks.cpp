#include "freed_blocks.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Fixed room, since the allocation functions must not allocate; a block deleted once it is full
// goes back to the heap as usual.
constexpr int kMaxKeptBlocks = 4096;
void* keptBlocks[kMaxKeptBlocks];
int keptCount = 0;
bool watching = false;

void* allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void* allocateOrThrow(std::size_t size) {
  void* block = allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void release(void* block) {
  if (block == nullptr) return;
  if (watching && keptCount < kMaxKeptBlocks) {
    std::memset(block, kFreedByte, malloc_usable_size(block));
    keptBlocks[keptCount++] = block;
    return;
  }
  std::free(block);
}

}  // namespace

FreedBlockWatch::FreedBlockWatch() {
  keptCount = 0;
  watching = true;
}

FreedBlockWatch::~FreedBlockWatch() {
  watching = false;
  for (int i = 0; i < keptCount; ++i) std::free(keptBlocks[i]);
  keptCount = 0;
}

bool FreedBlockWatch::freed(const void* address) const {
  for (int i = 0; i < keptCount; ++i) {
    if (keptBlocks[i] == address) return true;
  }
  return false;
}

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
