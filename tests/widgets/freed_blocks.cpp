/*
 * Replaces the global new and delete with malloc and free so that a FreedBlockWatch can hold
 * chosen blocks back. track adds an address to a fixed table that all watches share; release,
 * which each replaced delete form calls, holds a tracked, live block back by filling it with
 * kFreedByte and marking it; freed reads that mark, and the watch's destructor hands the held
 * blocks to free.
 */
#include "freed_blocks.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// One watched block: its start address and whether a delete reached it.
struct TrackedBlock {
  const void* start;
  bool freed;
};

// Fixed room, since the allocation functions must not allocate.
constexpr int kMaxTrackedBlocks = 64;
// Emptied by each watch's constructor and destructor.
TrackedBlock trackedBlocks[kMaxTrackedBlocks];
int trackedCount = 0;

// Linear search by exact start address; an address inside a block does not match.
TrackedBlock* trackedBlockAt(const void* address) {
  for (int i = 0; i < trackedCount; ++i) {
    if (trackedBlocks[i].start == address) return &trackedBlocks[i];
  }
  return nullptr;
}

// A zero-size request gets one byte, so a zero-size new still gets a block of its own.
void* allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void* allocateOrThrow(std::size_t size) {
  void* block = allocate(size);
  // The throwing forms turn a failed malloc into std::bad_alloc; the nothrow forms return null.
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void release(void* block) {
  if (block == nullptr) return;
  // Only a tracked block not yet marked is held back, filled over its whole usable size, which can
  // exceed the size requested; any other block goes to free.
  if (TrackedBlock* tracked = trackedBlockAt(block); tracked != nullptr && !tracked->freed) {
    std::memset(block, kFreedByte, malloc_usable_size(block));
    tracked->freed = true;
    return;
  }
  std::free(block);
}

}  // namespace

FreedBlockWatch::FreedBlockWatch() { trackedCount = 0; }

// Hands each held block to free; a tracked block that was never deleted stays with its owner.
FreedBlockWatch::~FreedBlockWatch() {
  for (int i = 0; i < trackedCount; ++i) {
    if (trackedBlocks[i].freed) std::free(const_cast<void*>(trackedBlocks[i].start));
  }
  trackedCount = 0;
}

void FreedBlockWatch::track(const void* address) const {
  // The table has room for 64 blocks; a 65th track aborts the run.
  if (trackedCount == kMaxTrackedBlocks) std::abort();  // a test watches far too many blocks
  trackedBlocks[trackedCount++] = TrackedBlock{address, false};
}

bool FreedBlockWatch::freed(const void* address) const {
  const TrackedBlock* tracked = trackedBlockAt(address);
  return tracked != nullptr && tracked->freed;
}

// Each new form of the test program gets its memory from malloc, so release can hand any block to
// free.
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
