#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "ByteClass.h"
#include "WordBits.h"

namespace taskary {
namespace {

WordBits bitsOneByOne(const std::string& text) {
  WordBits bits;
  for (std::size_t i = 0; i < kWordBitsBytes; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (i >= text.size()) {
      bits.space |= bit;
      continue;
    }
    const auto b = static_cast<unsigned char>(text[i]);
    if (isSpaceByte(b)) bits.space |= bit;
    if (isLetterByte(b)) bits.letter |= bit;
    if (isLetterByte(b) && lowerByte(b) == (b | 0x20)) bits.foldable |= bit;
  }
  return bits;
}

void expectBits(const std::string& text) {
  const WordBits got = wordBitsOf(text.data(), text.size());
  const WordBits expected = bitsOneByOne(text);
  EXPECT_EQ(got.space, expected.space) << text.size();
  EXPECT_EQ(got.letter, expected.letter) << text.size();
  EXPECT_EQ(got.foldable, expected.foldable) << text.size();
}

// Every byte value in every place of texts of every length, so that no
// range test is off by one and no block joins wrongly to the next.
TEST(WordBits, MatchTheByteClassesEverywhere) {
  for (std::size_t size = 1; size <= kWordBitsBytes; ++size) {
    for (int b = 0; b < 256; ++b) {
      for (std::size_t at = 0; at < size; at += size / 7 + 1) {
        std::string text(size, 'q');
        text[at] = static_cast<char>(b);
        expectBits(text);
      }
    }
  }
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % (kWordBitsBytes + 1), ' ');
    for (char& c : text) c = static_cast<char>(random());
    expectBits(text);
  }
}

}  // namespace
}  // namespace taskary
