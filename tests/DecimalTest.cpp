#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Decimal.h"

namespace taskary {
namespace {

TEST(Decimal, WritesEveryLengthAsPlainDigits) {
  std::vector<std::uint64_t> values = {std::numeric_limits<std::uint64_t>::max()};
  for (std::uint64_t power = 1; power <= 1'000'000'000'000'000'000ULL; power *= 10) {
    for (std::uint64_t value : {power - 1, power, power + 1, 2 * power + 3, 9 * power + 7})
      values.push_back(value);
  }
  for (std::uint64_t value : {1234ULL, 12345ULL, 99990000ULL, 99999999ULL, 10009999ULL})
    values.push_back(value);
  for (std::uint64_t value : values) {
    // Room to spare shows that nothing is written past the digits.
    std::string out(kMaxDecimalDigits + 4, '#');
    const std::size_t length =
        static_cast<std::size_t>(writeDecimal(out.data(), value) - out.data());
    EXPECT_EQ(out.substr(0, length), std::to_string(value));
    EXPECT_EQ(out.substr(length), std::string(out.size() - length, '#')) << value;
    EXPECT_EQ(decimalLength(value), length) << value;
  }
}

// Numbers one below the last change only their last digit, except across
// a zero; any other step, up or down, is written afresh.
TEST(Decimal, ARunWritesEachNumberAsItsOwnDigits) {
  const std::vector<std::uint64_t> values = {
      1000, 999, 998, 990, 989, 10, 9, 1, 0, 5, 4, 100000000, 99999999, 99999998,
      12345678901234ULL, 12345678901233ULL, 7, 8, 6, 6, 5, 20, 19,
      std::numeric_limits<std::uint64_t>::max(), 0, std::numeric_limits<std::uint64_t>::max()};
  DecimalRun run;
  for (const std::uint64_t value : values) {
    std::string out(kMaxDecimalDigits + 4, '#');
    const std::size_t length = static_cast<std::size_t>(run.write(out.data(), value) - out.data());
    EXPECT_EQ(out.substr(0, length), std::to_string(value));
    EXPECT_EQ(out.substr(kMaxDecimalDigits), "####") << value;
  }
}

}  // namespace
}  // namespace taskary
