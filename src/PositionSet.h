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
  /// The positions below `size` that are not members, from the highest
  /// down: a word of 64 positions at a time, since a listing of every item
  /// asks for millions of them.
  std::vector<std::size_t> missingDescending(std::size_t size) const {
    std::vector<std::size_t> missing(size);
    std::size_t kept = 0;
    std::size_t position = size;
    for (; position % 64 != 0; --position) {
      missing[kept] = position - 1;
      kept += contains(position - 1) ? 0 : 1;
    }
    for (std::size_t word = position / 64; word-- > 0;) {
      const std::uint64_t members = bits_[word];
      const std::size_t base = word * 64;
      if (members == 0) {
        for (std::size_t bit = 64; bit-- > 0;) missing[kept++] = base + bit;
        continue;
      }
      for (std::size_t bit = 64; bit-- > 0;) {
        missing[kept] = base + bit;
        kept += (members >> bit & 1) ^ 1;
      }
    }
    missing.resize(kept);
    return missing;
  }

  /// Calls `visit` with each member, from the lowest up.
  template <class Visit>
  void forEachAscending(Visit visit) const {
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      for (std::uint64_t word = bits_[i]; word != 0; word &= word - 1)
        visit(i * 64 + static_cast<std::size_t>(std::countr_zero(word)));
    }
  }

  /// The members among positions 64 * i to 64 * i + 63, one bit each, the
  /// lowest position in the lowest bit.
  std::uint64_t word(std::size_t i) const noexcept { return i < bits_.size() ? bits_[i] : 0; }

  friend bool operator==(const PositionSet&, const PositionSet&) = default;

 private:
  static std::size_t wordsFor(std::size_t size) noexcept { return (size + 63) / 64; }

  std::vector<std::uint64_t> bits_;
};

}  // namespace taskary
