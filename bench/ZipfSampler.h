// Zipf-like choice of a rank: rank r has weight 1 / (r + 1).

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "SplitMix64.h"

namespace taskary::bench {

class ZipfSampler {
 public:
  /// Ranks 0 to size - 1; size > 0.
  explicit ZipfSampler(std::size_t size);

  std::size_t sample(SplitMix64& random) const;

 private:
  // Integer weights, so that sampling never depends on floating point.
  std::vector<std::uint64_t> cumulative_;
};

}  // namespace taskary::bench
