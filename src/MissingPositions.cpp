/*
 * Inverts a set's words once, then answers by rank, counted from the highest missing position. The
 * constructor goes from the top word down, so above_ holds the count in higher words; place
 * searches it for the word of a rank, and at and copy turn the bits left there into positions.
 */
#include "MissingPositions.h"

#include <algorithm>
#include <bit>

namespace taskary {

namespace {

std::uint64_t withoutHighest(std::uint64_t bits, std::size_t count) noexcept {
  for (; count != 0; --count) bits &= ~(std::uint64_t{1} << (63 - std::countl_zero(bits)));
  return bits;
}

}  // namespace

MissingPositions::MissingPositions(const PositionSet& members, std::size_t end)
    : missing_((end + 63) / 64), above_(missing_.size()) {
  for (std::size_t w = missing_.size(); w-- > 0;) {
    std::uint64_t bits = ~members.word(w);
    // Cuts off the positions from end on: for end 130, word 2 keeps bits 0 and 1. When end is a
    // multiple of 64, no word needs cutting.
    if (w == end / 64) bits &= (std::uint64_t{1} << (end % 64)) - 1;
    missing_[w] = bits;
    above_[w] = size_;
    size_ += static_cast<std::size_t>(std::popcount(bits));
  }
}

MissingPositions::Place MissingPositions::place(std::size_t i) const noexcept {
  // above_ falls from the lowest word up; the word wanted is the lowest
  // with at most `i` positions above it.
  const auto found =
      std::lower_bound(above_.begin(), above_.end(), i,
                       [](std::size_t above, std::size_t value) { return above > value; });
  const auto word = static_cast<std::size_t>(found - above_.begin());
  // If above_ is {3, 0}, an i of 4 finds word 0 and drops its highest bit.
  return {word, withoutHighest(missing_[word], i - above_[word])};
}

std::size_t MissingPositions::at(std::size_t i) const noexcept {
  const Place where = place(i);
  return where.word * 64 + 63 - static_cast<std::size_t>(std::countl_zero(where.bits));
}

std::size_t MissingPositions::copy(std::size_t first, std::span<std::size_t> out) const noexcept {
  if (first >= size_) return 0;
  const std::size_t count = std::min(out.size(), size_ - first);
  Place where = place(first);
  std::size_t written = 0;
  for (;;) {
    const std::size_t base = where.word * 64 + 63;
    for (std::uint64_t bits = where.bits; bits != 0 && written < count;) {
      const auto lead = static_cast<std::size_t>(std::countl_zero(bits));
      out[written++] = base - lead;
      bits &= ~(std::uint64_t{1} << (63 - lead));
    }
    // Checked before stepping down, as word 0 has no word below it.
    if (written == count) return written;
    where = {where.word - 1, missing_[where.word - 1]};
  }
}

}  // namespace taskary
