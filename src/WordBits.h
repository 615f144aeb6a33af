// The byte classes that finding words needs, for a text of up to 64 bytes
// at once: one bit per byte, so that words are found by bit operations on
// the masks instead of a branch on every byte.
//
// With SSE2 (the x86-64 baseline) sixteen bytes are classified at once.
// No load reaches outside the text: a block that would run past its end is
// read as the text's last sixteen bytes, and a text shorter than a block is
// copied first. Elsewhere a plain loop gives the same masks.

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ByteClass.h"
#include "WideByteScan.h"

namespace taskary {

/// The most bytes that wordBitsOf classifies.
inline constexpr std::size_t kWordBitsBytes = 64;

/// Bit i stands for byte i of the text.
struct WordBits {
  /// White space, and every bit past the text's end.
  std::uint64_t space = 0;
  std::uint64_t letter = 0;
  /// The letters whose folded form is the byte with bit 5 set: all but DF.
  std::uint64_t foldable = 0;
};

#if defined(__SSE2__)

namespace detail {

// Bytes from `low` to `low + span`: their distance from `low`, saturated
// down by `span`, is zero.
inline __m128i inRange(__m128i block, unsigned char low, unsigned char span) noexcept {
  const __m128i distance = _mm_sub_epi8(block, eachByte(low));
  return _mm_cmpeq_epi8(_mm_subs_epu8(distance, eachByte(span)), _mm_setzero_si128());
}

inline WordBits blockWordBits(__m128i block) noexcept {
  auto is = [block](unsigned char b) { return _mm_cmpeq_epi8(block, eachByte(b)); };
  const __m128i space =
      _mm_or_si128(inRange(block, 0x09, 0x0D - 0x09), _mm_or_si128(is(0x20), is(0xA0)));
  // Letters: A-Z and a-z; AA, B5 and BA; C0 to FF but D7 and F7, the two
  // bytes that are F7 with bit 5 set.
  const __m128i folded = _mm_or_si128(block, eachByte(0x20));
  const __m128i high = _mm_andnot_si128(_mm_cmpeq_epi8(folded, eachByte(0xF7)),
                                        inRange(block, 0xC0, 0xFF - 0xC0));
  const __m128i letter = _mm_or_si128(_mm_or_si128(asciiLetterFlags(block), high),
                                      _mm_or_si128(is(0xAA), _mm_or_si128(is(0xB5), is(0xBA))));
  return {byteMask(space), byteMask(letter), byteMask(_mm_andnot_si128(is(0xDF), letter))};
}

}  // namespace detail

/// The classes of the `size` bytes from `text`, `size` at most
/// kWordBitsBytes.
inline WordBits wordBitsOf(const char* text, std::size_t size) noexcept {
  constexpr std::size_t kBlock = kWideScanBlock;
  WordBits bits;
  if (size < kBlock) {
    char copy[kBlock];
    std::memset(copy, ' ', kBlock);
    std::memcpy(copy, text, size);
    bits = detail::blockWordBits(detail::loadBlock(copy));
  } else {
    std::size_t at = 0;
    for (; at + kBlock <= size; at += kBlock) {
      const WordBits block = detail::blockWordBits(detail::loadBlock(text + at));
      bits.space |= block.space << at;
      bits.letter |= block.letter << at;
      bits.foldable |= block.foldable << at;
    }
    if (at != size) {
      // The last sixteen bytes, of which those before `at` are known.
      const std::size_t known = kBlock - (size - at);
      const WordBits block = detail::blockWordBits(detail::loadBlock(text + size - kBlock));
      bits.space |= block.space >> known << at;
      bits.letter |= block.letter >> known << at;
      bits.foldable |= block.foldable >> known << at;
    }
  }
  if (size < kWordBitsBytes) {
    const std::uint64_t inside = (std::uint64_t{1} << size) - 1;
    bits.space = (bits.space & inside) | ~inside;
    bits.letter &= inside;
    bits.foldable &= inside;
  }
  return bits;
}

#else

/// The classes of the `size` bytes from `text`, `size` at most
/// kWordBitsBytes.
inline WordBits wordBitsOf(const char* text, std::size_t size) noexcept {
  WordBits bits;
  for (std::size_t i = 0; i < kWordBitsBytes; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (i >= size) {
      bits.space |= bit;
      continue;
    }
    const auto b = static_cast<unsigned char>(text[i]);
    if (isSpaceByte(b)) bits.space |= bit;
    if (isLetterByte(b)) bits.letter |= bit;
    if (isLetterByte(b) && b != 0xDF) bits.foldable |= bit;
  }
  return bits;
}

#endif

}  // namespace taskary
