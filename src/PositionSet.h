// A set of item positions, one bit each: the store's done marks and the
// candidates of a search.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace taskary {

class PositionSet {
 public:
  /// An empty set with room for the positions below `size`.
  explicit PositionSet(std::size_t size = 0) : bits_(wordsFor(size)) {}

  /// Makes room for the positions below `size`; the set keeps its members.
  void reserveUpTo(std::size_t size) { bits_.resize(wordsFor(size)); }

  bool contains(std::size_t position) const noexcept {
    return (bits_[position / 64] >> (position % 64) & 1) != 0;
  }
  void insert(std::size_t position) noexcept {
    bits_[position / 64] |= std::uint64_t{1} << (position % 64);
  }
  /// Calls `visit` with each member, from the lowest up.
  template <class Visit>
  void forEachAscending(Visit visit) const {
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      for (std::uint64_t word = bits_[i]; word != 0; word &= word - 1)
        visit(i * 64 + static_cast<std::size_t>(std::countr_zero(word)));
    }
  }

  friend bool operator==(const PositionSet&, const PositionSet&) = default;

 private:
  static std::size_t wordsFor(std::size_t size) noexcept { return (size + 63) / 64; }

  std::vector<std::uint64_t> bits_;
};

}  // namespace taskary
