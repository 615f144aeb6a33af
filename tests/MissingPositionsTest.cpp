#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "MissingPositions.h"
#include "PositionSet.h"

namespace taskary {
namespace {

// Ends on and off the 64-position words, with words empty, full and mixed,
// and members past the end: each position by its place, and every stretch
// copied from every place that matters, agree with the set's own listing.
TEST(MissingPositions, ReadsAsTheMissingPositionsFromTheHighestDown) {
  for (std::size_t end : {0, 1, 63, 64, 65, 128, 200, 1000}) {
    for (std::size_t stride : {1, 2, 7, 64, 1000}) {
      PositionSet set(end + 70);
      for (std::size_t position = 0; position < end + 70; ++position) {
        if (position % stride == 0 && position / 64 != 1) set.insert(position);
      }
      const std::vector<std::size_t> expected = set.missingDescending(end);
      const MissingPositions missing(set, end);
      ASSERT_EQ(missing.size(), expected.size()) << end << " " << stride;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(missing.at(i), expected[i]) << end << " " << stride << " at " << i;
      }
      for (std::size_t first = 0; first <= expected.size(); first += 1 + first / 3) {
        for (std::size_t room : {1, 5, 64, 2000}) {
          std::vector<std::size_t> out(room, 7);
          const std::size_t copied = missing.copy(first, out);
          const std::size_t left = expected.size() - first;
          ASSERT_EQ(copied, std::min(room, left)) << end << " " << stride << " from " << first;
          EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(copied),
                                 expected.begin() + static_cast<std::ptrdiff_t>(first)));
        }
      }
    }
  }
}

// The set may change afterwards; what was missing then stays the answer.
TEST(MissingPositions, KeepsWhatTheSetHeldWhenMade) {
  PositionSet set(10);
  set.insert(3);
  const MissingPositions missing(set, 10);
  set.insert(5);
  EXPECT_EQ(missing.size(), 9u);
  EXPECT_EQ(missing.at(4), 5u);
}

}  // namespace
}  // namespace taskary
