/*
 * Pins down how parse errors are ordered, merged and printed. At equal offsets a merge keeps the
 * greater unexpected item and unites the expected sets, so the merge cases and the order of items
 * inside a printed fromList both rest on the total order checked first. The text checks compare
 * exact strings, so a change in spacing or bracketing fails them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ParseError.h"
#include "ParseTestSupport.h"
#include "TextForm.h"

namespace taskary {
namespace {

using namespace taskary::parse;

using namespace std::string_literals;
using namespace parsetest;

TEST(ErrorItem, TotalOrder) {
  // Strictly ascending: variant first, then bytes as unsigned values, a
  // proper prefix before its extensions.
  const std::vector<ErrorItem> ascending = {
      tokens("\0"s),    tokens("\""),      tokens("#"),          tokens("ab"), tokens("abc"),
      tokens("abd"),    tokens("\x80"),    tokens("\xFF"),       label("Z"),   label("digit"),
      label("integer"), label("integerx"), label("white space"), kEnd,
  };
  // Comparing all ordered pairs, the diagonal included, also shows that no item is less than
  // itself and that only identical items are equal, which std::set<ErrorItem> needs to sort and to
  // drop duplicates.
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      EXPECT_EQ(ascending[i] < ascending[j], i < j) << i << " " << j;
      EXPECT_EQ(ascending[i] == ascending[j], i == j) << i << " " << j;
    }
  }
}

TEST(ErrorItem, ContentCannotBeEmpty) {
  EXPECT_THROW(Tokens(""), std::invalid_argument);
  EXPECT_THROW(Label(""), std::invalid_argument);
  // The s suffix keeps the zero byte as a string of length one, so it counts as content; without
  // it the literal would convert to an empty string and throw.
  EXPECT_EQ(Tokens("\0"s).bytes(), "\0"s);
}

TEST(MergeErrors, Cases) {
  // atFive carries no expected items, so a merge that united the sets across different offsets
  // would let the "#" of atThree show up in the result.
  const TrivialError atThree{3, tokens("x"), {tokens("#")}};
  const TrivialError atFive{5, kEnd, {}};
  struct Case {
    const char* name;
    TrivialError later, earlier, merged;
  };
  const Case cases[] = {
      {"later offset larger wins whole", atFive, atThree, atFive},
      {"earlier offset larger wins whole", atThree, atFive, atFive},
      {"equal offsets: longer tokens, united sets",
       {0, tokens("ad"), {tokens("done")}},
       {0, tokens("a"), {tokens("add")}},
       {0, tokens("ad"), {tokens("add"), tokens("done")}}},
      {"equal offsets: earlier has the larger item",
       {0, tokens("a"), {tokens("search")}},
       {0, tokens("ab"), {tokens("add")}},
       {0, tokens("ab"), {tokens("add"), tokens("search")}}},
      {"only the later has an item",
       {2, kEnd, {}},
       {2, std::nullopt, {label("x")}},
       {2, kEnd, {label("x")}}},
      {"only the earlier has an item",
       {2, std::nullopt, {}},
       {2, tokens("q"), {}},
       {2, tokens("q"), {}}},
      {"neither has an item",
       {2, std::nullopt, {kEnd}},
       {2, std::nullopt, {kEnd}},
       {2, std::nullopt, {kEnd}}},
  };
  for (const Case& c : cases) EXPECT_EQ(mergeErrors(c.later, c.earlier), c.merged) << c.name;
}

TEST(ErrorTextForm, Items) {
  struct Case {
    ErrorItem item;
    int precedence;
    std::string text;
  };
  // Content is split into its first element and the rest, so "add" prints as 97 :| [100,100] and a
  // single byte leaves an empty list. Precedence 11 puts brackets around an item with an argument
  // but not around EndOfInput, which has none.
  const Case cases[] = {
      {tokens("add"), 0, "Tokens (97 :| [100,100])"},
      {tokens("add"), 11, "(Tokens (97 :| [100,100]))"},
      {tokens("x"), 6, "Tokens (120 :| [])"},
      {tokens("\xFF\0\""s), 0, "Tokens (255 :| [0,34])"},
      {label("white space"), 0, "Label ('w' :| \"hite space\")"},
      {label("x"), 11, "(Label ('x' :| \"\"))"},
      {label("'\""), 0, "Label ('\\'' :| \"\\\"\")"},
      {kEnd, 11, "EndOfInput"},
  };
  for (const Case& c : cases) EXPECT_EQ(textFormPrec(c.precedence, c.item), c.text) << c.text;
}

TEST(ErrorTextForm, Records) {
  // The set is written with "white space" first but prints sorted, with "integer" before it.
  const TrivialError doneX{5, tokens("x"), {label("white space"), label("integer")}};
  const std::string doneXText =
      "TrivialError 5 (Just (Tokens (120 :| []))) (fromList [Label ('i' :| \"nteger\"),Label ('w' "
      ":| \"hite space\")])";
  EXPECT_EQ(textFormPrec(6, doneX), doneXText);
  EXPECT_EQ(textForm(doneX), doneXText);
  EXPECT_EQ(textFormPrec(11, doneX), "(" + doneXText + ")");

  const TrivialError emptyLine{0, kEnd, {tokens("search"), tokens("done"), tokens("add")}};
  EXPECT_EQ(textFormPrec(6, emptyLine),
            "TrivialError 0 (Just EndOfInput) (fromList [Tokens (97 :| [100,100]),Tokens (100 :| "
            "[111,110,101]),Tokens (115 :| [101,97,114,99,104])])");
  EXPECT_EQ(textForm(TrivialError{13, kEnd, {}}),
            "TrivialError 13 (Just EndOfInput) (fromList [])");
  // A negative offset gets its own brackets even though the record as a whole has none.
  EXPECT_EQ(textForm(TrivialError{-1, std::nullopt, {}}),
            "TrivialError (-1) Nothing (fromList [])");
}

}  // namespace
}  // namespace taskary
