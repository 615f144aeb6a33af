/*
 * Pins down the byte classes and case folding for single bytes read as Latin-1. One test counts
 * the members of each class over all 256 values, another probes the bytes on either side of the
 * class borders, so a shifted range fails even where the total stays the same.
 */
#include <gtest/gtest.h>

#include "ByteClass.h"

namespace taskary {
namespace {

int countBytes(bool (*inClass)(unsigned char)) {
  int count = 0;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) count += inClass(static_cast<unsigned char>(b)) ? 1 : 0;
  return count;
}

TEST(ByteClass, ClassSizes) {
  EXPECT_EQ(countBytes(isSpaceByte), 7);
  // 52 ASCII letters, the three single bytes 0xAA, 0xB5 and 0xBA, and 0xC0 to 0xFF without 0xD7
  // and 0xF7: 52 + 3 + 62 = 117.
  EXPECT_EQ(countBytes(isLetterByte), 117);
  // 0x20 to 0x7E without the quote 0x22 gives 94, and 0xA0 to 0xFF without 0xAD gives 95.
  EXPECT_EQ(countBytes(isDescriptionByte), 189);
  EXPECT_EQ(countBytes(isDigitByte), 10);
}

TEST(ByteClass, BordersOfEachClass) {
  for (unsigned char b : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0xA0})
    EXPECT_TRUE(isSpaceByte(b)) << +b;
  for (unsigned char b : {0x00, 0x08, 0x0E, 0x1C, 0x1F, 0x85, 0xA1})
    EXPECT_FALSE(isSpaceByte(b)) << +b;

  for (unsigned char b :
       {0x41, 0x5A, 0x61, 0x7A, 0xAA, 0xB5, 0xBA, 0xC0, 0xD6, 0xD8, 0xDF, 0xF6, 0xF8, 0xFF})
    EXPECT_TRUE(isLetterByte(b)) << +b;
  for (unsigned char b : {0x40, 0x5B, 0x60, 0x7B, 0xA9, 0xBF, 0xD7, 0xF7, 0x30, 0x80})
    EXPECT_FALSE(isLetterByte(b)) << +b;

  for (unsigned char b : {0x20, 0x21, 0x23, 0x5C, 0x7E, 0xA0, 0xAC, 0xAE, 0xFF})
    EXPECT_TRUE(isDescriptionByte(b)) << +b;
  for (unsigned char b : {0x00, 0x09, 0x0D, 0x1F, 0x22, 0x7F, 0x80, 0x9F, 0xAD})
    EXPECT_FALSE(isDescriptionByte(b)) << +b;
}

TEST(ByteClass, LowerByteFoldsLatin1UpperCaseOnly) {
  struct Case {
    unsigned char byte, lower;
  };
  // Folding adds 0x20, as in 0xC0 to 0xE0, but 0xD7 lies amid the capitals and must stay, as must
  // letters with no capital partner in Latin-1, such as 0xDF and 0xFF.
  const Case cases[] = {{0x41, 0x61}, {0x5A, 0x7A}, {0xC0, 0xE0}, {0xD6, 0xF6}, {0xD8, 0xF8},
                        {0xDE, 0xFE}, {0xD7, 0xD7}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0xFF, 0xFF},
                        {0xAA, 0xAA}, {0x61, 0x61}, {0x40, 0x40}, {0x5B, 0x5B}, {0x80, 0x80}};
  for (const Case& c : cases) EXPECT_EQ(lowerByte(c.byte), c.lower) << +c.byte;
}

}  // namespace
}  // namespace taskary
