/*
 * Checks the two steps that turn the bytes of a count into a number: decodeText makes code points
 * of them or refuses them, and readCount parses code points into a signed 64-bit value. Both
 * report bad input as an empty optional, so a refusal can't be mistaken for a count of 0. The
 * tests feed each step separately, with code points written out directly for the parser.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "CountLine.h"
#include "TextDecoding.h"

namespace taskary {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::optional<std::int64_t> count(std::u32string_view text) {
  return readCount(text);
}

TEST(CountLine, NumbersItAccepts) {
  struct Case {
    std::u32string text;
    std::int64_t value;
  };
  // Blanks may surround the number, follow the sign and stand inside parentheses, which may nest.
  // Prefixes in either case choose the base, so 0O17 is 1 * 8 + 7 = 15, while leading zeros alone
  // leave it decimal. The last row needs care: the magnitude of kMin is one more than kMax, so it
  // can't be parsed as a positive value and then negated.
  const std::vector<Case> cases = {
      {U"3", 3},
      {U"0", 0},
      {U"-1", -1},
      {U"-0", 0},
      {U"007", 7},
      {U" 2 ", 2},
      {U"(2)", 2},
      {U"( ( 2 ) )", 2},
      {U"((2))", 2},
      {U"0x2", 2},
      {U"0X02", 2},
      {U"0xfF", 255},
      {U"0o2", 2},
      {U"0O17", 15},
      {U"0x0", 0},
      {U"2\r", 2},
      {U"\t\n\v\f\r 5", 5},
      {U"- 2", -2},
      {U"(-2)", -2},
      {U"( - 2 )", -2},
      {U"\u00A02\u3000", 2},
      {U"\u1680\u2000\u200A\u202F\u205F"
       U"9",
       9},
      {U"9223372036854775807", kMax},
      {U"-9223372036854775808", kMin},
  };
  for (const Case& c : cases) EXPECT_EQ(count(c.text), c.value);
}

// Counts past the signed 64-bit range stick at its ends instead of
// wrapping round into small or negative ones.
TEST(CountLine, HugeCountsAreClampedNotWrapped) {
  struct Case {
    std::u32string text;
    std::int64_t value;
  };
  // Unsigned 64-bit arithmetic would turn 18446744073709551616, which is 2 to the 64th, into 0,
  // and the number below it would read as -1 when taken as signed.
  const std::vector<Case> cases = {
      {U"9223372036854775808", kMax},
      {U"18446744073709551615", kMax},
      {U"18446744073709551616", kMax},
      {U"99999999999999999999999999999", kMax},
      {U"0xFFFFFFFFFFFFFFFFFF", kMax},
      {U"-9223372036854775809", kMin},
      {U"-99999999999999999999999999999", kMin},
  };
  for (const Case& c : cases) EXPECT_EQ(count(c.text), c.value);
}

TEST(CountLine, TextsThatAreNotNumbers) {
  // A sign may stand inside parentheses but not before them, so "(-2)" is a number and "-(5)" is
  // not. U+0085, U+2028 and U+200B don't count as blanks, and the fullwidth digit U+FF15 is no
  // digit here.
  for (const std::u32string text : {U"",
                                    U" ",
                                    U"+2",
                                    U"2.0",
                                    U"2e0",
                                    U"2 2",
                                    U"two",
                                    U"0x",
                                    U"0o",
                                    U"0o8",
                                    U"0b1",
                                    U"1_0",
                                    U"--5",
                                    U"-+5",
                                    U"-(5)",
                                    U"(5",
                                    U"5)",
                                    U"((5)",
                                    U"(5))",
                                    U"-",
                                    U"()",
                                    U"5x",
                                    U"x5",
                                    U"\u0085"
                                    U"5",
                                    U"\u2028"
                                    U"5",
                                    U"\uFF15",
                                    U"5\u200B"}) {
    // Narrowing each code point to a char only shapes the failure message; the check itself uses
    // the full text.
    EXPECT_EQ(count(text), std::nullopt) << std::string(text.begin(), text.end());
  }
}

TEST(TextDecoding, AsciiRejectsEveryHighByte) {
  EXPECT_EQ(decodeText("12 ", TextEncoding::kAscii), U"12 ");
  EXPECT_EQ(decodeText("1\x80", TextEncoding::kAscii), std::nullopt);
  EXPECT_EQ(decodeText("\xFF", TextEncoding::kAscii), std::nullopt);
}

TEST(TextDecoding, Utf8IsStrict) {
  // The literal is split because a hex escape takes in every hex digit after it, so "\xA02" would
  // be one escape.
  EXPECT_EQ(decodeText("\xC2\xA0"
                       "2",
                       TextEncoding::kUtf8),
            U"\u00A0"
            U"2");
  EXPECT_EQ(decodeText("\xE3\x80\x80", TextEncoding::kUtf8), U"\u3000");
  EXPECT_EQ(decodeText("\xF4\x8F\xBF\xBF", TextEncoding::kUtf8), U"\U0010FFFF");
  // In turn: a lone continuation byte, a cut-off sequence, three overlong forms, a surrogate, two
  // values past U+10FFFF, a lead byte followed by a letter, another cut-off sequence, and a byte
  // that UTF-8 never uses.
  for (std::string_view bad :
       {"\xA0", "\xC2", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80", "\xC2\x41", "\xE3\x80", "\xFF"}) {
    EXPECT_EQ(decodeText(bad, TextEncoding::kUtf8), std::nullopt);
  }
}

}  // namespace
}  // namespace taskary
