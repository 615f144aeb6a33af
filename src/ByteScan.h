// Fast scans over runs of description bytes and of letters, the long runs
// of a query line.
//
// Eight bytes are tested at once as one 64-bit word: each scan computes
// which of them may end the run, so a whole word of ASCII run bytes is
// skipped with a few instructions. Any byte it flags, and every byte from
// 80 up, is then decided one at a time by its byte class, so the result is
// always exactly that of testing each byte.

#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ByteClass.h"

namespace taskary {

namespace detail {

inline constexpr std::uint64_t kEachByte = 0x0101010101010101u;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The high bit of each byte of an all-ASCII word that is zero. Only bytes
// above the first such byte can be flagged wrongly, which never matters:
// the scans only use the lowest flag.
constexpr std::uint64_t zeroBytes(std::uint64_t word) noexcept {
  return (word - kEachByte) & ~word & kHighBits;
}

// Likewise for the bytes below `n`.
constexpr std::uint64_t bytesBelow(std::uint64_t word, std::uint8_t n) noexcept {
  return (word - kEachByte * n) & ~word & kHighBits;
}

// Likewise for the bytes above `n` (no higher than 7F).
constexpr std::uint64_t bytesAbove(std::uint64_t word, std::uint8_t n) noexcept {
  return ((word + kEachByte * (0x7F - n)) | word) & kHighBits;
}

// The bytes of `word` that an ASCII description run stops at: controls,
// the double quote and DEL.
constexpr std::uint64_t descriptionStops(std::uint64_t word) noexcept {
  return bytesBelow(word, 0x20) | zeroBytes(word ^ (kEachByte * 0x22)) |
         zeroBytes(word ^ (kEachByte * 0x7F));
}

// The bytes of `word` that an ASCII letter run stops at: with the case bit
// set, a letter lies in a-z and nothing else does.
constexpr std::uint64_t letterStops(std::uint64_t word) noexcept {
  const std::uint64_t folded = word | (kEachByte * 0x20);
  return bytesBelow(folded, 0x61) | bytesAbove(folded, 0x7A);
}

template <std::uint64_t (*Stops)(std::uint64_t), bool (*Member)(unsigned char)>
std::size_t scanRun(std::string_view line, std::size_t position) noexcept {
  for (;;) {
    if (line.size() - position >= 8) {
      std::uint64_t word;
      std::memcpy(&word, line.data() + position, 8);
      static_assert(std::endian::native == std::endian::little);
      const std::uint64_t stops = Stops(word) | (word & kHighBits);
      if (stops == 0) {
        position += 8;
        continue;
      }
      position += static_cast<std::size_t>(std::countr_zero(stops)) / 8;
    }
    if (position == line.size() || !Member(static_cast<unsigned char>(line[position])))
      return position;
    ++position;
  }
}

}  // namespace detail

/// Where the run of description bytes that starts at `position` ends.
inline std::size_t descriptionRunEnd(std::string_view line, std::size_t position) noexcept {
  return detail::scanRun<detail::descriptionStops, isDescriptionByte>(line, position);
}

/// Where the run of letter bytes that starts at `position` ends.
inline std::size_t letterRunEnd(std::string_view line, std::size_t position) noexcept {
  return detail::scanRun<detail::letterStops, isLetterByte>(line, position);
}

}  // namespace taskary
