/*
 * Checks the value types at compile time and at run time. The conversions are ruled out by static
 * assertions, so a wrapper that became implicitly convertible would stop the build instead of
 * failing a run. The remaining tests build small values and check their ordering, equality, stored
 * contents and index stepping.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

#include "Types.h"

namespace taskary {
namespace {

using namespace std::string_literals;

TEST(Types, WrappersAreDistinctTypes) {
  static_assert(!std::is_convertible_v<Tag, Description>);
  static_assert(!std::is_convertible_v<SearchWord, Tag>);
  static_assert(!std::is_convertible_v<std::string, Tag>);
  static_assert(!std::is_convertible_v<std::uint64_t, Index>);
}

TEST(Types, ByteStringsOrderAsUnsignedBytes) {
  EXPECT_EQ(Description(""), Description(""));
  EXPECT_LT(Description(""), Description("a"));
  EXPECT_LT(Tag("ab"), Tag("abc"));
  EXPECT_LT(Tag("abc"), Tag("abd"));
  // 0xC3 is 195 as an unsigned byte and 'z' is 122; compared as signed chars it would be -61 and
  // sort first.
  EXPECT_GT(SearchWord("\xC3"), SearchWord("z"));
  EXPECT_EQ(Tag("a") <=> Tag("a"), std::strong_ordering::equal);
}

TEST(Types, TodoItemOrdersByIndexThenDescriptionThenTags) {
  auto item = [](std::uint64_t index, std::string description, std::vector<Tag> tags) {
    return TodoItem{Index{index}, Description(std::move(description)), std::move(tags)};
  };
  EXPECT_LT(item(1, "z", {}), item(2, "a", {}));
  EXPECT_LT(item(1, "a", {Tag("a")}), item(1, "a", {Tag("a"), Tag("b")}));
  // The first differing tag decides, "b" against "a", before the lengths of the lists count.
  EXPECT_GT(item(1, "a", {Tag("b")}), item(1, "a", {Tag("a"), Tag("b")}));
  EXPECT_LT(item(1, "a", {Tag("z")}), item(1, "b", {}));
}

TEST(Types, SearchParamsEqualityIsOrderAndRepeatSensitive) {
  const SearchParams ab{{SearchWord("a"), SearchWord("b")}, {Tag("t")}};
  EXPECT_EQ(ab, (SearchParams{{SearchWord("a"), SearchWord("b")}, {Tag("t")}}));
  EXPECT_NE(ab, (SearchParams{{SearchWord("b"), SearchWord("a")}, {Tag("t")}}));
  EXPECT_NE(ab, (SearchParams{{SearchWord("a"), SearchWord("b")}, {Tag("t"), Tag("t")}}));
}

TEST(Types, FieldsReturnExactlyWhatWasGiven) {
  // The s suffix keeps all four bytes; a plain literal would end at the zero byte.
  const std::string bytes = "a\0b\xFF"s;
  const TodoItem item{Index{7}, Description(bytes), {Tag("x"), Tag("x")}};
  EXPECT_EQ(item.tiIndex.getIndex(), 7u);
  EXPECT_EQ(item.tiDescription.getDescription(), bytes);
  ASSERT_EQ(item.tiTags.size(), 2u);
  EXPECT_EQ(item.tiTags[1].getTag(), "x");
}

TEST(Types, IndexBoundsAndStepping) {
  EXPECT_LT(leastIndex, greatestIndex);
  EXPECT_EQ(greatestIndex.getIndex(), 18446744073709551615u);
  EXPECT_EQ(nextIndex(Index{4}), Index{5});
  EXPECT_EQ(previousIndex(Index{4}), Index{3});
  // Stepping past either end throws, where plain unsigned arithmetic would wrap 2^64 - 1 round to
  // 0.
  EXPECT_THROW(nextIndex(greatestIndex), std::out_of_range);
  EXPECT_THROW(previousIndex(leastIndex), std::out_of_range);
}

}  // namespace
}  // namespace taskary
