// Unsigned LEB128 integers: seven bits a byte, low bits first, the high bit
// set on every byte but the last. Small lengths take one byte.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace taskary {

inline constexpr std::size_t kMaxVarintLength = 10;

constexpr std::size_t varintLength(std::uint64_t value) noexcept {
  if (value < 0x80) return 1;
  return (static_cast<std::size_t>(std::bit_width(value)) + 6) / 7;
}

/// Writes `value` at `out` and returns the end of what it wrote.
inline char* writeVarint(char* out, std::uint64_t value) noexcept {
  while (value >= 0x80) {
    *out++ = static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<char>(value);
  return out;
}

/// Appends `value` to a growable byte container, as writeVarint writes it.
template <class Bytes>
void appendVarint(Bytes& out, std::uint64_t value) {
  for (; value >= 0x80; value >>= 7) out.push_back(static_cast<char>((value & 0x7F) | 0x80));
  out.push_back(static_cast<char>(value));
}

/// Reads one value written by writeVarint and advances `in` past it.
inline std::uint64_t readVarint(const char*& in) noexcept {
  std::uint64_t value = 0;
  unsigned shift = 0;
  for (;;) {
    const auto byte = static_cast<unsigned char>(*in++);
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return value;
    shift += 7;
  }
}

}  // namespace taskary
