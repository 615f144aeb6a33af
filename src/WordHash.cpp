/*
 * Reduces a word to a 64-bit set of the bytes it holds, case ignored, by OR-ing one entry per byte
 * from a table built at compile time.
 */
#include "WordHash.h"

#include <array>

#include "ByteClass.h"

namespace taskary {

namespace {

constexpr std::array<std::uint64_t, 256> makeFoldedBits() {
  std::array<std::uint64_t, 256> bits{};
  unsigned nextLetterBit = 0;
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    if (isLetterByte(byte) && lowerByte(byte) == byte)
      bits[b] = std::uint64_t{1} << nextLetterBit++;
  }
  // A second pass, since capitals come before their small letters: 'A' (65) copies the bit that
  // 'a' (97) got above.
  for (unsigned b = 0; b < 256; ++b) {
    const unsigned char folded = lowerByte(static_cast<unsigned char>(b));
    // '0' (48) takes bit 61, '1' (49) bit 62.
    bits[b] = isLetterByte(folded) ? bits[folded] : std::uint64_t{1} << (61 + b % 3);
  }
  return bits;
}

// Each folded letter has a bit of its own: 61 of them fit below bit 61.
constexpr std::array<std::uint64_t, 256> kFoldedBits = makeFoldedBits();

}  // namespace

std::uint64_t foldedMask(std::string_view bytes) noexcept {
  std::uint64_t mask = 0;
  for (const char c : bytes) mask |= kFoldedBits[static_cast<unsigned char>(c)];
  return mask;
}

}  // namespace taskary
