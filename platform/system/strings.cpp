// lstrlenW and friends, and local memory blocks.
#include "platform/system/strings.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

// Maps each live block's address to the size that was asked for; LocalFree and LocalSize accept
// only addresses found here.
std::unordered_map<void*, SIZE_T>& localBlocks() {
  static std::unordered_map<void*, SIZE_T> blocks;
  return blocks;
}

}  // namespace

int lstrlenW(LPCWSTR text) {
  if (!text) return 0;
  int n = 0;
  while (text[n]) ++n;
  return n;
}

LPWSTR lstrcpyW(LPWSTR destination, LPCWSTR source) {
  if (!destination) return nullptr;
  // A null source has length 0, so only the terminator is written.
  int n = lstrlenW(source);
  for (int i = 0; i < n; ++i) destination[i] = source[i];
  destination[n] = 0;
  return destination;
}

LPWSTR lstrcpynW(LPWSTR destination, LPCWSTR source, int size) {
  if (!destination || size <= 0) return destination;
  int i = 0;
  // Copying stops at size - 1 units or at the source's terminator. A null source gives an empty
  // text.
  for (; source && i < size - 1 && source[i]; ++i) destination[i] = source[i];
  destination[i] = 0;
  return destination;
}

LPWSTR lstrcatW(LPWSTR destination, LPCWSTR source) {
  if (!destination) return nullptr;
  // Copying starts at the destination's terminator, so the destination must have room for both
  // texts.
  lstrcpyW(destination + lstrlenW(destination), source);
  return destination;
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  // Any flag other than LMEM_ZEROINIT is refused, LMEM_MOVEABLE included.
  if (flags & ~LMEM_ZEROINIT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A zero-byte request still allocates one byte, giving a distinct non-null block; LocalSize
  // still reports 0 for it.
  void* block =
      (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  localBlocks()[block] = bytes;
  return block;
}

HLOCAL LocalFree(HLOCAL block) {
  if (!block) return nullptr;
  auto found = localBlocks().find(block);
  if (found == localBlocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    // An unknown handle is returned unchanged and is not freed.
    return block;
  }
  localBlocks().erase(found);
  std::free(block);
  return nullptr;
}

SIZE_T LocalSize(HLOCAL block) {
  auto found = localBlocks().find(block);
  return found == localBlocks().end() ? 0 : found->second;
}
