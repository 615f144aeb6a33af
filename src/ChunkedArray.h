// An append-only array of trivially copyable values kept in large blocks:
// growing it never copies or moves what it holds, and it touches memory a
// block at a time (see MemoryBlock.h).

#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "MemoryBlock.h"

namespace taskary {

template <class T>
class ChunkedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  ChunkedArray() = default;
  ChunkedArray(ChunkedArray&& other) noexcept
      : blocks_(std::move(other.blocks_)),
        size_(std::exchange(other.size_, 0)),
        next_(std::exchange(other.next_, nullptr)),
        end_(std::exchange(other.end_, nullptr)) {}
  ChunkedArray& operator=(ChunkedArray&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    size_ = std::exchange(other.size_, 0);
    next_ = std::exchange(other.next_, nullptr);
    end_ = std::exchange(other.end_, nullptr);
    return *this;
  }

  std::size_t size() const noexcept { return size_; }

  T& operator[](std::size_t i) noexcept { return block(i)[i % kPerBlock]; }
  const T& operator[](std::size_t i) const noexcept { return block(i)[i % kPerBlock]; }

  /// Reads values by index for a pass that writes bytes as it goes: it
  /// keeps where the blocks are in a register, where the array's own field
  /// would be read again after every byte written. Valid while the array
  /// neither grows nor moves.
  class Reader {
   public:
    explicit Reader(const ChunkedArray& array) noexcept : blocks_(array.blocks_.data()) {}
    const T& operator[](std::size_t i) const noexcept {
      return reinterpret_cast<const T*>(blocks_[i / kPerBlock].get())[i % kPerBlock];
    }

   private:
    const MemoryBlock* blocks_;
  };

  /// A copy of where the blocks stand, for reading the values pushed
  /// before it was made, from any thread, while the array lives, even as
  /// it grows meanwhile: growing moves the list of blocks, never a block.
  class Blocks {
   public:
    Blocks() = default;
    explicit Blocks(const ChunkedArray& array) {
      blocks_.reserve(array.blocks_.size());
      for (const MemoryBlock& block : array.blocks_) blocks_.push_back(block.get());
    }
    const T& operator[](std::size_t i) const noexcept {
      return reinterpret_cast<const T*>(blocks_[i / kPerBlock])[i % kPerBlock];
    }

   private:
    std::vector<const char*> blocks_;
  };

  void push_back(const T& value) {
    if (next_ == end_) startBlock();
    std::construct_at(next_++, value);
    ++size_;
  }

  /// Adds `count` values left uninitialised, each to be written through
  /// operator[] before it is read: threads may then fill their own shares
  /// at once, each touching its own share's fresh memory.
  void growBy(std::size_t count) {
    while (count != 0) {
      if (next_ == end_) startBlock();
      const std::size_t here = std::min(count, static_cast<std::size_t>(end_ - next_));
      next_ += here;
      size_ += here;
      count -= here;
    }
  }

  /// Removes the last value, which the next push_back then replaces.
  void pop_back() noexcept {
    --next_;
    --size_;
  }

 private:
  static constexpr std::size_t kPerBlock = kMemoryBlockSize / sizeof(T);

  T* block(std::size_t i) const noexcept {
    return reinterpret_cast<T*>(blocks_[i / kPerBlock].get());
  }

  void startBlock() {
    blocks_.push_back(allocateMemoryBlock(pagesForBlock(blocks_.size())));
    next_ = block(size_);
    end_ = next_ + kPerBlock;
  }

  std::vector<MemoryBlock> blocks_;
  std::size_t size_ = 0;
  // Where the next value goes, and the end of its block.
  T* next_ = nullptr;
  T* end_ = nullptr;
};

}  // namespace taskary
