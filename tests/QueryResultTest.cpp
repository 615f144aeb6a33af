/*
 * Checks how a query result turns into text and when two results are equal. Small builders
 * assemble items and found lists, which go through toBytestring for the answer itself and through
 * the textForm functions for a form that spells out the fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "QueryResult.h"
#include "TextForm.h"

namespace taskary {
namespace {

using namespace std::string_literals;

TodoItem item(std::uint64_t index, std::string description, std::vector<std::string> tags) {
  std::vector<Tag> wrapped;
  for (std::string& tag : tags) wrapped.emplace_back(std::move(tag));
  return TodoItem{Index{index}, Description(std::move(description)), std::move(wrapped)};
}

QueryResult found(const std::vector<TodoItem>& items) {
  return Found{TodoItemList(items)};
}

TEST(QueryResult, AnswerBytes) {
  struct Case {
    QueryResult result;
    std::string answer;
  };
  // Found items keep the order given, here 4, 0, 7, and repeated tags stay. No line feed follows
  // the last item. Bytes come out unescaped, so the last case needs the s suffix on both literals:
  // without it the string would end at the zero byte.
  const std::vector<Case> cases = {
      {Added{Index{0}}, "0"},
      {Added{Index{7}}, "7"},
      {Added{greatestIndex}, "18446744073709551615"},
      {Done{}, "done"},
      {found({}), "0 item(s) found"},
      {found({item(2, "a b", {"x"})}), "1 item(s) found\n2 \"a b\" #x"},
      {found({item(4, "buy milk", {"shop", "food"}), item(0, "call mom", {}),
              item(7, "", {"x", "x"})}),
       "3 item(s) found\n4 \"buy milk\" #shop #food\n0 \"call mom\"\n7 \"\" #x #x"},
      {found({item(1, "caf\xE9 \\ \0"s, {"\xC3"})}), "1 item(s) found\n1 \"caf\xE9 \\ \0\" #\xC3"s},
  };
  for (const Case& c : cases) EXPECT_EQ(toBytestring(c.result), c.answer);
}

TEST(QueryResult, EqualityAndTextForm) {
  EXPECT_EQ(QueryResult(Done{}), QueryResult(Done{}));
  EXPECT_NE(QueryResult(Added{Index{1}}), QueryResult(Added{Index{2}}));
  EXPECT_NE(QueryResult(Added{Index{1}}), QueryResult(Done{}));
  EXPECT_EQ(found({item(1, "a", {})}), found({item(1, "a", {})}));
  EXPECT_NE(found({item(1, "a", {})}), found({item(1, "a", {"t"})}));

  // Precedence 11 puts parentheses round a constructor that has an argument; Done has none and
  // stays bare.
  EXPECT_EQ(textForm(QueryResult(Added{Index{3}})), "Added 3");
  EXPECT_EQ(textFormPrec(11, QueryResult(Added{Index{3}})), "(Added 3)");
  EXPECT_EQ(textFormPrec(11, QueryResult(Done{})), "Done");
  EXPECT_EQ(textForm(found({})), "Found []");
  EXPECT_EQ(textFormPrec(11, found({})), "(Found [])");
  EXPECT_EQ(textFormList(std::vector<QueryResult>{Added{Index{0}}, Done{}}), "[Added 0,Done]");
  EXPECT_EQ(
      textForm(found({item(0, "buy milk", {"shop"})})),
      R"(Found [TodoItem {tiIndex = 0, tiDescription = Description {getDescription = "buy milk"}, tiTags = [Tag {getTag = "shop"}]}])");
}

}  // namespace
}  // namespace taskary
