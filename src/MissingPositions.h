// The positions below an end that a set does not hold, from the highest
// down, as a search with no terms lists them: kept as the set's words, so
// that a listing of millions of items does not first write out millions
// of positions.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "PositionSet.h"

namespace taskary {

class MissingPositions {
 public:
  /// The positions below `end` that `members` does not hold now.
  MissingPositions(const PositionSet& members, std::size_t end);

  std::size_t size() const noexcept { return size_; }

  /// The `i`-th position, counted from the highest; `i` below size().
  std::size_t at(std::size_t i) const noexcept;

  /// Writes the positions from the `first`-th on into `out`, as many as fit
  /// and remain, and returns how many it wrote.
  std::size_t copy(std::size_t first, std::span<std::size_t> out) const noexcept;

 private:
  // The word holding the `i`-th position, and that word's missing positions
  // below it and including it.
  struct Place {
    std::size_t word;
    std::uint64_t bits;
  };
  Place place(std::size_t i) const noexcept;

  // missing_[w]: the missing positions among 64 * w to 64 * w + 63, one bit
  // each; above_[w]: how many missing positions lie above that word.
  std::vector<std::uint64_t> missing_;
  std::vector<std::size_t> above_;
  std::size_t size_ = 0;
};

}  // namespace taskary
