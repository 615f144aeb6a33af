// An append-only array of trivially copyable values kept in large blocks:
// growing it never copies or moves what it holds, and it touches memory a
// block at a time (see MemoryBlock.h).

#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "MemoryBlock.h"

namespace taskary {

template <class T>
class ChunkedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  std::size_t size() const noexcept { return size_; }

  T& operator[](std::size_t i) noexcept { return block(i)[i % kPerBlock]; }
  const T& operator[](std::size_t i) const noexcept { return block(i)[i % kPerBlock]; }

  void push_back(const T& value) {
    if (size_ % kPerBlock == 0) blocks_.push_back(allocateMemoryBlock());
    std::construct_at(&block(size_)[size_ % kPerBlock], value);
    ++size_;
  }

 private:
  static constexpr std::size_t kPerBlock = kMemoryBlockSize / sizeof(T);

  T* block(std::size_t i) const noexcept {
    return reinterpret_cast<T*>(blocks_[i / kPerBlock].get());
  }

  std::vector<MemoryBlock> blocks_;
  std::size_t size_ = 0;
};

}  // namespace taskary
