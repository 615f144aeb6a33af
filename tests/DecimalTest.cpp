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

}  // namespace
}  // namespace taskary
