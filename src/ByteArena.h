// Append-only byte storage for the item table.
//
// Blocks never move once allocated, so a pointer into the arena stays valid
// for the arena's whole life; growing it copies nothing.

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace taskary {

class ByteArena {
 public:
  ByteArena() = default;
  ByteArena(ByteArena&&) noexcept = default;
  ByteArena& operator=(ByteArena&&) noexcept = default;

  /// Room for `size` bytes, uninitialised, valid until the arena is destroyed.
  char* allocate(std::size_t size);

 private:
  // Large enough that a block costs one allocation per many items; pieces
  // above a quarter of it get a block of their own so little is wasted.
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  static constexpr std::size_t kLargePiece = kBlockSize / 4;

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace taskary
