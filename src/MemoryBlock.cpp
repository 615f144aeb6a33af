#include "MemoryBlock.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace taskary {

void FreeMemoryBlock::operator()(void* block) const noexcept {
  std::free(block);
}

MemoryBlock allocateMemoryBlock(BlockPages pages) {
  void* block = std::aligned_alloc(kMemoryBlockSize, kMemoryBlockSize);
  if (block == nullptr) throw std::bad_alloc();
  // Only a request: without huge pages the block works the same. Small
  // pages are what the system gives unless asked.
  if (pages == BlockPages::kHuge) ::madvise(block, kMemoryBlockSize, MADV_HUGEPAGE);
  return MemoryBlock(static_cast<char*>(block));
}

}  // namespace taskary
