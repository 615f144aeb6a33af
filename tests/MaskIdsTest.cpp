#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "MaskIds.h"

namespace taskary {
namespace {

// Each distinct mask keeps the id it was first given, across the table's
// growth, and reads back; once every id is taken, a new mask reads as all
// bits, which passes every test a mask could fail, and old ones still read
// as themselves.
TEST(MaskIds, GivesEachMaskOneIdUntilTheyRunOut) {
  MaskIds ids;
  EXPECT_EQ(ids.idOf(0), 0u);
  std::vector<std::uint16_t> given;
  auto maskNumber = [](std::uint64_t i) { return (i + 1) * 0x10001ULL; };
  for (std::uint64_t i = 0; i < MaskIds::kAny - 1; ++i) given.push_back(ids.idOf(maskNumber(i)));
  for (std::uint64_t i = 0; i < given.size(); i += 97) {
    EXPECT_EQ(ids.idOf(maskNumber(i)), given[i]);
    EXPECT_EQ(ids.mask(given[i]), maskNumber(i));
    EXPECT_NE(given[i], MaskIds::kAny);
  }
  const std::uint16_t overflow = ids.idOf(0x8000000000000000ULL);
  EXPECT_EQ(overflow, MaskIds::kAny);
  EXPECT_EQ(ids.mask(overflow), ~std::uint64_t{0});
  EXPECT_EQ(ids.mask(ids.idOf(maskNumber(5))), maskNumber(5));
  EXPECT_EQ(ids.mask(ids.idOf(0)), 0u);
}

// Looking up finds the ids given so far and adds none.
TEST(MaskIds, FindsOnlyTheMasksGivenIds) {
  MaskIds ids;
  EXPECT_EQ(ids.find(0), std::optional<std::uint16_t>(0));
  EXPECT_EQ(ids.find(6), std::nullopt);
  const std::uint16_t six = ids.idOf(6);
  for (std::uint64_t mask = 100; mask < 300; ++mask) ids.idOf(mask);
  EXPECT_EQ(ids.find(6), std::optional<std::uint16_t>(six));
  EXPECT_EQ(ids.find(7), std::nullopt);
  EXPECT_EQ(ids.idOf(7), 202u);
}

}  // namespace
}  // namespace taskary
