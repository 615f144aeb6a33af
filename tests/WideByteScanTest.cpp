#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "ByteClass.h"
#include "WideByteScan.h"

namespace taskary {
namespace {

// The add-line scan relies on this: an ASCII byte is flagged exactly when
// it ends a description, and of the bytes from 80 up every one that ends
// it is flagged.
TEST(MayEndDescription, FlagsEveryEndAndOnlyHighBytesBesides) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    if (!isDescriptionByte(byte)) {
      EXPECT_TRUE(mayEndDescription(byte)) << b;
    }
    if (b < 0x80) {
      EXPECT_EQ(mayEndDescription(byte), !isDescriptionByte(byte)) << b;
    }
  }
}

// Every byte value in every lane of a block, so that no range test of the
// block code is off by one anywhere.
TEST(DescriptionEndCandidatesAt, EachByteInEachLane) {
  for (int b = 0; b < 256; ++b) {
    for (std::size_t lane = 0; lane < kWideScanBlock; ++lane) {
      std::string block(kWideScanBlock, 'a');
      block[lane] = static_cast<char>(b);
      const std::uint32_t expected =
          mayEndDescription(static_cast<unsigned char>(b)) ? std::uint32_t{1} << lane : 0;
      EXPECT_EQ(descriptionEndCandidatesAt(block, 0), expected) << b << " in lane " << lane;
    }
  }
}

TailClasses classesOneByOne(std::string_view line, std::size_t position) {
  TailClasses classes;
  for (std::size_t i = position; i < line.size(); ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    const std::uint64_t bit = std::uint64_t{1} << (i - position);
    if (b == ' ') classes.blank |= bit;
    if (b == '#') classes.hash |= bit;
    if (b < 0x80 && isLetterByte(b)) classes.asciiLetter |= bit;
  }
  return classes;
}

// Random lines of every length from one block to past two, read from every
// position that leaves at most kTailClassBytes: the tail may lie within the
// last block or reach over two, whose halves overlap.
TEST(TailClasses, MatchTheByteClassesFromEveryPosition) {
  // Half the bytes from those nearest the borders of the classes.
  constexpr std::string_view kBorders = " #aAzZ@[`{\x1F!\x80\xA0\xC0\xE9";
  std::mt19937 random(7);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<std::size_t> border(0, kBorders.size() - 1);
  for (int round = 0; round < 64; ++round) {
    for (std::size_t size = kWideScanBlock; size <= kTailClassBytes + 8; ++size) {
      std::string line(size, '\0');
      for (char& c : line)
        c = anyByte(random) < 128 ? kBorders[border(random)] : static_cast<char>(anyByte(random));
      const std::string_view view(line);
      for (std::size_t position = size - std::min(size, kTailClassBytes); position <= size;
           ++position) {
        const TailClasses actual = tailClasses(view, position);
        const TailClasses expected = classesOneByOne(view, position);
        EXPECT_EQ(actual.blank, expected.blank) << size << " from " << position;
        EXPECT_EQ(actual.hash, expected.hash) << size << " from " << position;
        EXPECT_EQ(actual.asciiLetter, expected.asciiLetter) << size << " from " << position;
      }
    }
  }
}

TEST(TailClasses, EveryByteValue) {
  for (int b = 0; b < 256; ++b) {
    const std::string line(kWideScanBlock, static_cast<char>(b));
    const TailClasses expected = classesOneByOne(line, 0);
    const TailClasses actual = tailClasses(line, 0);
    EXPECT_EQ(actual.blank, expected.blank) << b;
    EXPECT_EQ(actual.hash, expected.hash) << b;
    EXPECT_EQ(actual.asciiLetter, expected.asciiLetter) << b;
  }
}

}  // namespace
}  // namespace taskary
