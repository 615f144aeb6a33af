// The ascending positions of the items that hold one word.

#pragma once

#include <cstddef>
#include <vector>

#include "Varint.h"

namespace taskary {

/// Kept as the gaps between positions in LEB128 bytes: most gaps of a
/// common word take one byte, and no position is too large to keep.
class Postings {
 public:
  std::size_t size() const noexcept { return count_; }

  /// Adds `position`; a position no greater than the last one added
  /// changes nothing.
  void add(std::size_t position) {
    if (count_ != 0 && position <= last_) return;
    appendVarint(gaps_, position - last_);
    last_ = position;
    ++count_;
  }

  /// Asks for the memory that the next add writes.
  void prefetchEnd() const noexcept { __builtin_prefetch(gaps_.data() + gaps_.size()); }

  /// Calls `visit` with each position, ascending.
  template <class Visit>
  void forEach(Visit visit) const {
    const char* in = gaps_.data();
    std::size_t position = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      position += readVarint(in);
      visit(position);
    }
  }

 private:
  std::vector<char> gaps_;
  std::size_t last_ = 0;
  std::size_t count_ = 0;
};

}  // namespace taskary
