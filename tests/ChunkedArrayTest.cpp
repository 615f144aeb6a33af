#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "ChunkedArray.h"

namespace taskary {
namespace {

// Across the end of a block, and on after a move, both for the array moved
// to and for the one moved from.
TEST(ChunkedArray, KeepsEveryValueAcrossBlocksAndMoves) {
  constexpr std::size_t kPerBlock = kMemoryBlockSize / sizeof(std::uint64_t);
  ChunkedArray<std::uint64_t> values;
  for (std::uint64_t i = 0; i < kPerBlock + 10; ++i) values.push_back(i * 3);
  ChunkedArray<std::uint64_t> moved(std::move(values));
  for (std::uint64_t i = kPerBlock + 10; i < 2 * kPerBlock + 10; ++i) moved.push_back(i * 3);
  ASSERT_EQ(moved.size(), 2 * kPerBlock + 10);
  for (std::size_t i = 0; i < moved.size(); ++i) ASSERT_EQ(moved[i], i * 3) << i;

  EXPECT_EQ(values.size(), 0U);  // NOLINT(bugprone-use-after-move): moved-from is empty
  values.push_back(7);
  EXPECT_EQ(values[0], 7U);
  values = std::move(moved);
  EXPECT_EQ(values.size(), 2 * kPerBlock + 10);
  EXPECT_EQ(values[kPerBlock], kPerBlock * 3);
}

// Room made in one go, across blocks, then filled out of order, with
// values pushed before and after.
TEST(ChunkedArray, GrowsByRoomThatIsWrittenLater) {
  constexpr std::size_t kPerBlock = kMemoryBlockSize / sizeof(std::uint16_t);
  ChunkedArray<std::uint16_t> values;
  values.push_back(1);
  values.growBy(2 * kPerBlock + 5);
  values.growBy(0);
  values.push_back(2);
  ASSERT_EQ(values.size(), 2 * kPerBlock + 7);
  for (std::size_t i = values.size() - 1; i-- > 1;) values[i] = static_cast<std::uint16_t>(i * 7);
  EXPECT_EQ(values[0], 1U);
  for (std::size_t i = 1; i + 1 < values.size(); ++i)
    ASSERT_EQ(values[i], static_cast<std::uint16_t>(i * 7)) << i;
  EXPECT_EQ(values[values.size() - 1], 2U);
}

}  // namespace
}  // namespace taskary
