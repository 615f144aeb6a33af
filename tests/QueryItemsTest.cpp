/*
 * Checks the parsers for tags, search terms and quoted descriptions, from a single tag up to whole
 * lists. The list parsers work on bytes and stop with success at the first one that cannot start
 * another item, leaving the rest unread; a "#" without a letter after it is a failure instead,
 * since the "#" has been consumed. The tag list and description parsers put tags into a vector the
 * caller passes, while the search list parser returns words and tags in its value.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ParseTestSupport.h"
#include "QueryItems.h"

namespace taskary {
namespace {

using namespace taskary::parse;

using namespace parsetest;
using enum OutcomeKind;
using SV = std::string_view;
using Views = std::vector<SV>;

SearchParams params(const std::vector<std::string>& words, const std::vector<std::string>& tags) {
  SearchParams p;
  for (const std::string& w : words) p.spWords.emplace_back(w);
  for (const std::string& t : tags) p.spTags.emplace_back(t);
  return p;
}

TEST(TagParser, Cases) {
  struct Case {
    SV line;
    OwnedOutcome<SV> outcome;
  };
  // A tag ends at the first byte that is not a letter: "#shop1" gives "shop" and position 5, with
  // "1" unread. Letters are judged by byte, so of the two bytes \xC3\xA9 only the first belongs to
  // the tag. Leading space is not skipped.
  const Case cases[] = {
      {"#a b", succeeds<SV>(ConsumedOk, "a", 2, {})},
      {"#shop1", succeeds<SV>(ConsumedOk, "shop", 5, {})},
      {"#a#b", succeeds<SV>(ConsumedOk, "a", 2, {})},
      {"#\xC3\xA9", succeeds<SV>(ConsumedOk, "\xC3", 2, {})},
      {"#1", fails<SV>(ConsumedError, 1, tokens("1"), {})},
      {"# a", fails<SV>(ConsumedError, 1, tokens(" "), {})},
      {"##a", fails<SV>(ConsumedError, 1, tokens("#"), {})},
      {"#", fails<SV>(ConsumedError, 1, kEnd, {})},
      {"a", fails<SV>(EmptyError, 0, tokens("a"), {kHash})},
      {" #a", fails<SV>(EmptyError, 0, tokens(" "), {kHash})},
      {"", fails<SV>(EmptyError, 0, kEnd, {kHash})},
  };
  for (const Case& c : cases) EXPECT_EQ(run(tagParser, c.line), c.outcome) << c.line;
}

TEST(SearchItemParser, WordFirstThenTag) {
  struct Case {
    SV line;
    OwnedOutcome<SearchItem> outcome;
  };
  // The word alternative adds no expectation of its own, so on "1" only "#" is listed. "foo#bar"
  // ends at 3 because one call takes one item.
  const Case cases[] = {
      {"foo#bar", succeeds(ConsumedOk, SearchItem::word("foo"), 3, {})},
      {"#bar foo", succeeds(ConsumedOk, SearchItem::tag("bar"), 4, {})},
      {"1", fails<SearchItem>(EmptyError, 0, tokens("1"), {kHash})},
      {"", fails<SearchItem>(EmptyError, 0, kEnd, {kHash})},
      {"#1", fails<SearchItem>(ConsumedError, 1, tokens("1"), {})},
      {"#", fails<SearchItem>(ConsumedError, 1, kEnd, {})},
  };
  for (const Case& c : cases) EXPECT_EQ(run(searchItemParser, c.line), c.outcome) << c.line;
}

TEST(TagListParser, Cases) {
  struct Case {
    SV line;
    OwnedOutcome<std::size_t> outcome;
    Views tags;
  };
  // After at least one tag the hints hold both "#" and white space, even when spaces were just
  // consumed. In "#shop1 #x" the "1" stops the list at 5, so "x" is not collected. A tag found
  // before a failure stays in the vector, as in "#a #".
  const Case cases[] = {
      {"#a#b", succeeds<std::size_t>(ConsumedOk, 2, 4, {kHash, kWhiteSpace}), {"a", "b"}},
      {"#a #b", succeeds<std::size_t>(ConsumedOk, 2, 5, {kHash, kWhiteSpace}), {"a", "b"}},
      {"#a\t#b  \r", succeeds<std::size_t>(ConsumedOk, 2, 8, {kHash, kWhiteSpace}), {"a", "b"}},
      {"#a #a", succeeds<std::size_t>(ConsumedOk, 2, 5, {kHash, kWhiteSpace}), {"a", "a"}},
      {"#shop1 #x", succeeds<std::size_t>(ConsumedOk, 1, 5, {kHash, kWhiteSpace}), {"shop"}},
      {"#\xC3\xA9", succeeds<std::size_t>(ConsumedOk, 1, 2, {kHash, kWhiteSpace}), {"\xC3"}},
      {"", succeeds<std::size_t>(EmptyOk, 0, 0, {kHash}), {}},
      {"x #a", succeeds<std::size_t>(EmptyOk, 0, 0, {kHash}), {}},
      {"#1", fails<std::size_t>(ConsumedError, 1, tokens("1"), {}), {}},
      {"#a # b", fails<std::size_t>(ConsumedError, 4, tokens(" "), {}), {"a"}},
      {"#a##", fails<std::size_t>(ConsumedError, 3, tokens("#"), {}), {"a"}},
      {"#a #", fails<std::size_t>(ConsumedError, 4, kEnd, {}), {"a"}},
  };
  for (const Case& c : cases) {
    // The vector starts non-empty to show that the parser appends and leaves earlier entries in
    // place.
    Views tags{"kept"};
    EXPECT_EQ(run(tagListParser(tags), c.line), c.outcome) << c.line;
    Views expected{"kept"};
    expected.insert(expected.end(), c.tags.begin(), c.tags.end());
    EXPECT_EQ(tags, expected) << c.line;
  }
}

TEST(SearchItemListParser, SplitsWordsFromTagsInInputOrder) {
  struct Case {
    SV line;
    OwnedOutcome<SearchParams> outcome;
  };
  // A comma or digit ends the list with success, so "bar" in "foo, bar" is left out. \xE9 counts
  // as a letter: "caf\xE9" takes four bytes and the space one, putting the failure after "#" at 6.
  // A carriage return is skipped like a space.
  const Case cases[] = {
      {"foo#bar", succeeds(ConsumedOk, params({"foo"}, {"bar"}), 7, {kHash, kWhiteSpace})},
      {"#a foo #b bar",
       succeeds(ConsumedOk, params({"foo", "bar"}, {"a", "b"}), 13, {kHash, kWhiteSpace})},
      {"a#b c", succeeds(ConsumedOk, params({"a", "c"}, {"b"}), 5, {kHash, kWhiteSpace})},
      {"foo, bar", succeeds(ConsumedOk, params({"foo"}, {}), 3, {kHash, kWhiteSpace})},
      {"foo2 bar", succeeds(ConsumedOk, params({"foo"}, {}), 3, {kHash, kWhiteSpace})},
      {"milk \r", succeeds(ConsumedOk, params({"milk"}, {}), 6, {kHash, kWhiteSpace})},
      {"", succeeds(EmptyOk, params({}, {}), 0, {kHash})},
      {"123", succeeds(EmptyOk, params({}, {}), 0, {kHash})},
      {"#1", fails<SearchParams>(ConsumedError, 1, tokens("1"), {})},
      {"caf\xE9 #", fails<SearchParams>(ConsumedError, 6, kEnd, {})},
  };
  for (const Case& c : cases) EXPECT_EQ(run(searchItemListParser, c.line), c.outcome) << c.line;
}

TEST(DescriptionAndTagsParser, Cases) {
  struct Case {
    SV line;
    OwnedOutcome<SV> outcome;
    Views tags;
  };
  // The closing quote is required, but text after it that is not a tag just ends the parse: with
  // "x" in quotes followed by foo #1, the stop is at 4 and the malformed "#1" is not reached. A
  // tab inside the quotes fails at its own offset, though a space is accepted.
  const Case cases[] = {
      {"\"buy milk\" #shop #food",
       succeeds<SV>(ConsumedOk, "buy milk", 22, {kHash, kWhiteSpace}),
       {"shop", "food"}},
      {"\"\"", succeeds<SV>(ConsumedOk, "", 2, {kHash, kWhiteSpace}), {}},
      {"\"x\" b", succeeds<SV>(ConsumedOk, "x", 4, {kHash, kWhiteSpace}), {}},
      {"\"x\" foo #1", succeeds<SV>(ConsumedOk, "x", 4, {kHash, kWhiteSpace}), {}},
      {"\"x\"#a#b", succeeds<SV>(ConsumedOk, "x", 7, {kHash, kWhiteSpace}), {"a", "b"}},
      {"x", fails<SV>(EmptyError, 0, tokens("x"), {kQuote}), {}},
      {"", fails<SV>(EmptyError, 0, kEnd, {kQuote}), {}},
      {"\"milk", fails<SV>(ConsumedError, 5, kEnd, {kQuote}), {}},
      {"\"a\tb\"", fails<SV>(ConsumedError, 2, tokens("\t"), {kQuote}), {}},
      {"\"x\" #", fails<SV>(ConsumedError, 5, kEnd, {}), {}},
  };
  for (const Case& c : cases) {
    Views tags;
    EXPECT_EQ(run(descriptionAndTagsParser(tags), c.line), c.outcome) << c.line;
    EXPECT_EQ(tags, c.tags) << c.line;
  }
}

}  // namespace
}  // namespace taskary
