#include <gtest/gtest.h>

#include <string>

#include "WriteBytes.h"

namespace taskary {
namespace {

// Every length the copy treats apart, and the lengths on either side.
TEST(WriteBytes, CopiesEveryLengthExactly) {
  std::string source(200, '\0');
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('A' + i % 53);
  for (std::size_t n = 0; n <= 130; ++n) {
    std::string out(n + 40, '#');
    const char* end = writeBytes(out.data() + 20, std::string_view(source).substr(3, n));
    EXPECT_EQ(end, out.data() + 20 + n);
    EXPECT_EQ(out, std::string(20, '#') + source.substr(3, n) + std::string(20, '#')) << n;
  }
}

}  // namespace
}  // namespace taskary
