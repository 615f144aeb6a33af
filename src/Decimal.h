// Plain decimal digits of unsigned numbers, the form of every number the
// system writes.

#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace taskary {

/// Most digits an unsigned 64-bit number can have.
inline constexpr std::size_t kMaxDecimalDigits = 20;

namespace detail {

constexpr std::array<std::uint64_t, kMaxDecimalDigits> makePowersOfTen() {
  std::array<std::uint64_t, kMaxDecimalDigits> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}

inline constexpr std::array<std::uint64_t, kMaxDecimalDigits> kPowersOfTen = makePowersOfTen();

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The four digits of every number below 10000, leading zeros included.
constexpr std::array<char, 40000> makeDigitQuads() {
  std::array<char, 40000> quads{};
  for (unsigned n = 0; n < 10000; ++n) {
    quads[4 * n] = static_cast<char>('0' + n / 1000);
    quads[4 * n + 1] = static_cast<char>('0' + n / 100 % 10);
    quads[4 * n + 2] = static_cast<char>('0' + n / 10 % 10);
    quads[4 * n + 3] = static_cast<char>('0' + n % 10);
  }
  return quads;
}

inline constexpr std::array<char, 40000> kDigitQuads = makeDigitQuads();

}  // namespace detail

/// The number of decimal digits of `value`; 1 for zero.
constexpr std::size_t decimalLength(std::uint64_t value) noexcept {
  // log10(2) is about 1233 / 4096: a first guess from the bit width that
  // one comparison corrects.
  const auto guess = static_cast<std::size_t>(std::bit_width(value | 1) * 1233 >> 12);
  return guess + ((value | 1) >= detail::kPowersOfTen[guess] ? 1 : 0);
}

/// Writes the digits of `value` at `out`, returns the end of what it wrote.
inline char* writeDecimal(char* out, std::uint64_t value) noexcept {
  const std::size_t length = decimalLength(value);
  char* const end = out + length;
  if (length <= 8) {
    // The common case, every index below a hundred million, read straight
    // from the four-digit table. Of a number's high four digits only the
    // last `length - 4` are its own; the four bytes copied for them run on
    // into the next table entry, and the low four digits overwrite those.
    const auto high = static_cast<std::uint32_t>(value / 10000);
    const auto low = static_cast<std::uint32_t>(value % 10000);
    const char* const table = detail::kDigitQuads.data();
    if (length >= 4) {
      std::memcpy(out, table + 4 * high + 8 - length, 4);
      std::memcpy(end - 4, table + 4 * low, 4);
    } else {
      const char* const kept = table + 4 * low + 4 - length;
      for (std::size_t i = 0; i < length; ++i) out[i] = kept[i];
    }
    return end;
  }
  char* at = end;
  while (value >= 100) {
    at -= 2;
    std::memcpy(at, detail::kDigitPairs + (value % 100) * 2, 2);
    value /= 100;
  }
  if (value >= 10) {
    std::memcpy(at - 2, detail::kDigitPairs + value * 2, 2);
  } else {
    at[-1] = static_cast<char>('0' + value);
  }
  return end;
}

/// The digits of numbers written one after another, mostly each one below
/// the last, as the indexes of a listing come: the next number down then
/// changes only the last digit, unless that is a zero. The digits of a
/// number below a hundred million are kept in a word rather than in
/// memory, so that writing them never waits for the change to be stored.
class DecimalRun {
 public:
  /// Writes the digits of `value` at `out`, which has room for
  /// kMaxDecimalDigits bytes, and returns the end of the digits.
  char* write(char* out, std::uint64_t value) noexcept {
    if (last_ != 0 && value + 1 == last_ && static_cast<char>(digits_ >> lastShift_) != '0') {
      digits_ -= std::uint64_t{1} << lastShift_;
    } else if (value < 100000000) {
      char digits[sizeof digits_] = {};
      length_ = static_cast<std::size_t>(writeDecimal(digits, value) - digits);
      std::memcpy(&digits_, digits, sizeof digits_);
      const std::size_t last = length_ - 1;
      lastShift_ = static_cast<unsigned>(
          8 * (std::endian::native == std::endian::little ? last : sizeof digits_ - 1 - last));
    } else {
      last_ = 0;
      return writeDecimal(out, value);
    }
    last_ = value;
    std::memcpy(out, &digits_, sizeof digits_);
    return out + length_;
  }

 private:
  std::uint64_t digits_ = 0;
  std::size_t length_ = 0;
  unsigned lastShift_ = 0;
  // 0: no digits kept; no number is written after one that is 0 below it.
  std::uint64_t last_ = 0;
};

/// Appends the digits of `value`, most significant first, without leading zeros.
inline void appendDecimal(std::string& out, std::uint64_t value) {
  char digits[kMaxDecimalDigits];
  out.append(digits, writeDecimal(digits, value));
}

}  // namespace taskary
