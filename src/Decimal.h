// Plain decimal digits of unsigned numbers, the form of every number the
// system writes.

#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace taskary {

/// Most digits an unsigned 64-bit number can have.
inline constexpr std::size_t kMaxDecimalDigits = 20;

/// The number of decimal digits of `value`; 1 for zero.
constexpr std::size_t decimalLength(std::uint64_t value) noexcept {
  std::size_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

/// Writes the digits of `value` at `out`, returns the end of what it wrote.
inline char* writeDecimal(char* out, std::uint64_t value) noexcept {
  return std::to_chars(out, out + kMaxDecimalDigits, value).ptr;
}

/// Appends the digits of `value`, most significant first, without leading zeros.
inline void appendDecimal(std::string& out, std::uint64_t value) {
  char digits[kMaxDecimalDigits];
  out.append(digits, writeDecimal(digits, value));
}

}  // namespace taskary
