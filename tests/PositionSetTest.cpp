#include <gtest/gtest.h>

#include <vector>

#include "PositionSet.h"

namespace taskary {
namespace {

// Sizes on and off the 64-position words, with words empty, full and mixed.
TEST(PositionSet, ListsTheMissingPositionsFromTheHighestDown) {
  for (std::size_t size : {0, 1, 63, 64, 65, 128, 200}) {
    for (std::size_t stride : {1, 2, 7, 64, 1000}) {
      PositionSet set(size);
      std::vector<std::size_t> expected;
      for (std::size_t position = size; position-- > 0;) {
        if (position % stride == 0 && position / 64 != 1) {
          set.insert(position);
        } else {
          expected.push_back(position);
        }
      }
      EXPECT_EQ(set.missingDescending(size), expected) << size << " " << stride;
    }
  }
}

}  // namespace
}  // namespace taskary
