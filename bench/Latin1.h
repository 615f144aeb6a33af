// The byte classes the generator needs to make valid, searchable text.
// Every byte is read as the Latin-1 character of the same code.

#pragma once

#include <algorithm>
#include <string_view>

namespace taskary::bench {

constexpr bool isLetterByte(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == 0xAA || b == 0xB5 || b == 0xBA ||
         (b >= 0xC0 && b <= 0xD6) || (b >= 0xD8 && b <= 0xF6) || b >= 0xF8;
}

constexpr bool isAllLetters(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return isLetterByte(static_cast<unsigned char>(c)); });
}

/// The upper-case form of a lower-case ASCII or Latin-1 letter; other bytes
/// (DF and FF have no upper-case form) stay as they are.
constexpr char upperByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  const bool lower = (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7);
  return lower ? static_cast<char>(b - 0x20) : c;
}

}  // namespace taskary::bench
