/*
 * Draws a rank by binary search in a table of running weight totals, which the constructor fills
 * once.
 */
#include "ZipfSampler.h"

#include <algorithm>
#include <iterator>

namespace taskary::bench {

ZipfSampler::ZipfSampler(std::size_t size) {
  constexpr std::uint64_t kScale = std::uint64_t{1} << 40;
  cumulative_.reserve(size);
  std::uint64_t total = 0;
  for (std::size_t rank = 0; rank < size; ++rank) {
    total += kScale / (rank + 1);
    cumulative_.push_back(total);
  }
}

std::size_t ZipfSampler::sample(SplitMix64& random) const {
  const std::uint64_t point = random.below(cumulative_.back());
  // A point equal to a total goes to the next rank: 2^40, the first total, gives rank 1.
  const auto found = std::upper_bound(cumulative_.begin(), cumulative_.end(), point);
  return static_cast<std::size_t>(std::distance(cumulative_.begin(), found));
}

}  // namespace taskary::bench
