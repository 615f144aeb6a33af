// The random source of the workloads.
//
// SplitMix64 is a few lines of integer arithmetic, so a seed gives the same
// sequence with every compiler and standard library; the std:: distributions
// do not promise that, and workloads must be the same bytes everywhere.

#pragma once

#include <cstdint>

namespace taskary::bench {

class SplitMix64 {
 public:
  explicit constexpr SplitMix64(std::uint64_t seed) noexcept : state_(seed) {}

  constexpr std::uint64_t next() noexcept {
    std::uint64_t z = state_ += 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }

  /// Uniform in [0, bound), bound > 0. The modulo bias is below 2^-40 for
  /// every bound the generator uses.
  constexpr std::uint64_t below(std::uint64_t bound) noexcept { return next() % bound; }

  /// True in `percent` cases out of 100.
  constexpr bool chance(unsigned percent) noexcept { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

}  // namespace taskary::bench
