// The byte classes, spelt out again for the reference models rather than
// taken from the library they check.

#pragma once

namespace taskary::fuzz {

constexpr bool isSpace(unsigned char b) {
  return (b >= 0x09 && b <= 0x0D) || b == 0x20 || b == 0xA0;
}

constexpr bool isLetter(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == 0xAA || b == 0xB5 || b == 0xBA ||
         (b >= 0xC0 && b != 0xD7 && b != 0xF7);
}

constexpr bool isDescription(unsigned char b) {
  return (b >= 0x20 && b <= 0x7E && b != '"') || (b >= 0xA0 && b != 0xAD);
}

constexpr bool isDigit(unsigned char b) {
  return b >= '0' && b <= '9';
}

}  // namespace taskary::fuzz
