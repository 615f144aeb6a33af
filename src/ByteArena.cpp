/*
 * Hands out small pieces by advancing a pointer through the current block.
 */
#include "ByteArena.h"

namespace taskary {

char* ByteArena::allocate(std::size_t size) {
  if (size > kLargePiece) {
    largePieces_.push_back(std::make_unique_for_overwrite<char[]>(size));
    return largePieces_.back().get();
  }
  // The old block's tail is abandoned: less than `size`, so under a quarter block.
  if (size > left_) {
    blocks_.push_back(allocateMemoryBlock(pagesForBlock(blocks_.size())));
    next_ = blocks_.back().get();
    left_ = kMemoryBlockSize;
  }
  char* piece = next_;
  next_ += size;
  left_ -= size;
  return piece;
}

}  // namespace taskary
