// Append-only byte storage for the item table.
//
// Blocks never move once allocated, so a pointer into the arena stays valid
// for the arena's whole life; growing it copies nothing.

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "MemoryBlock.h"

namespace taskary {

class ByteArena {
 public:
  ByteArena() = default;
  ByteArena(ByteArena&&) noexcept = default;
  ByteArena& operator=(ByteArena&&) noexcept = default;

  /// Room for `size` bytes, uninitialised, valid until the arena is destroyed.
  char* allocate(std::size_t size);

 private:
  // Pieces above a quarter of a block get room of their own, so that
  // little of a block is ever left unused.
  static constexpr std::size_t kLargePiece = kMemoryBlockSize / 4;

  std::vector<MemoryBlock> blocks_;
  std::vector<std::unique_ptr<char[]>> largePieces_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace taskary
