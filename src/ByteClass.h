// Classes of single bytes shared by the store and the query-line parser.
//
// Every byte stands for the Latin-1 character with the same code; no
// multi-byte encoding is recognised anywhere in the library.

#pragma once

#include <array>
#include <cstdint>

namespace taskary {

namespace detail {

enum ByteClassBit : std::uint8_t {
  kSpace = 1 << 0,
  kLetter = 1 << 1,
  kDescription = 1 << 2,
  kDigit = 1 << 3,
};

constexpr std::uint8_t classify(unsigned b) {
  std::uint8_t bits = 0;
  if ((b >= 0x09 && b <= 0x0D) || b == 0x20 || b == 0xA0) bits |= kSpace;
  if ((b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || b == 0xAA || b == 0xB5 || b == 0xBA ||
      (b >= 0xC0 && b <= 0xD6) || (b >= 0xD8 && b <= 0xF6) || b >= 0xF8)
    bits |= kLetter;
  if ((b >= 0x20 && b <= 0x7E && b != 0x22) || (b >= 0xA0 && b != 0xAD)) bits |= kDescription;
  if (b >= 0x30 && b <= 0x39) bits |= kDigit;
  return bits;
}

constexpr std::array<std::uint8_t, 256> makeClassTable() {
  std::array<std::uint8_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) table[b] = classify(b);
  return table;
}

inline constexpr std::array<std::uint8_t, 256> kByteClasses = makeClassTable();

constexpr bool hasClass(unsigned char b, ByteClassBit bit) {
  return (kByteClasses[b] & bit) != 0;
}

}  // namespace detail

/// White space: 09 to 0D, 20 and A0, nothing else.
constexpr bool isSpaceByte(unsigned char b) {
  return detail::hasClass(b, detail::kSpace);
}

/// The 117 bytes whose Latin-1 character is a letter; D7 and F7 are not.
constexpr bool isLetterByte(unsigned char b) {
  return detail::hasClass(b, detail::kLetter);
}

/// Printable Latin-1 bytes other than the double quote and the soft hyphen.
constexpr bool isDescriptionByte(unsigned char b) {
  return detail::hasClass(b, detail::kDescription);
}

/// The ASCII digits 0 to 9.
constexpr bool isDigitByte(unsigned char b) {
  return detail::hasClass(b, detail::kDigit);
}

/// The Latin-1 lower-case form of a byte: A-Z, C0-D6 and D8-DE move up by
/// 20; every other byte stays as it is.
constexpr unsigned char lowerByte(unsigned char b) {
  const bool upper = (b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
  return upper ? static_cast<unsigned char>(b + 0x20) : b;
}

}  // namespace taskary
