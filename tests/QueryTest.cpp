/*
 * Runs whole command lines through the two entry points of the query parser and checks that they
 * agree. queryParser gives an outcome with a kind, a position and the items still expected, while
 * parseQueryView gives views into the line or the bare error. Tables pair each line with its exact
 * result, for rejected lines first and then for accepted ones, and small builders make the
 * expected queries. Further tests fix the printed forms, equality, and how the views borrow from
 * the line and from a scratch vector that is passed in again for each line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ParseTestSupport.h"
#include "Query.h"
#include "TextForm.h"

namespace taskary {
namespace {

using namespace taskary::parse;

using namespace std::string_literals;
using namespace parsetest;
using enum OutcomeKind;

constexpr std::uint64_t kGreatest = 18446744073709551615u;

// Tags are added in the order given and repeats are kept, since equality of queries depends on
// both.
Query addQuery(std::string description, const std::vector<std::string>& tags) {
  Add add{Description(std::move(description)), {}};
  for (const std::string& tag : tags) add.tags.emplace_back(tag);
  return add;
}

Query doneQuery(std::uint64_t index) {
  return MakeDone{Index{index}};
}

Query searchQuery(const std::vector<std::string>& words, const std::vector<std::string>& tags) {
  Search search;
  for (const std::string& word : words) search.params.spWords.emplace_back(word);
  for (const std::string& tag : tags) search.params.spTags.emplace_back(tag);
  return search;
}

// Every way a line can be rejected, with the exact record it yields.
TEST(QueryParser, ErrorCatalogue) {
  // A line that starts with no keyword fails at offset 0 with all three alternatives merged into
  // one expected set.
  const std::set<ErrorItem> keywords = {tokens("add"), tokens("done"), tokens("search")};
  // White space stays among the expected items because the skip after the keyword could have gone
  // on at the very place where the quote is lacking.
  const std::set<ErrorItem> quoteOrSpace = {kQuote, kWhiteSpace};
  const std::set<ErrorItem> integerOrSpace = {kInteger, kWhiteSpace};
  struct Case {
    std::string line;
    OutcomeKind kind;
    // Holds the offset, the unexpected item and the expected set, in that order.
    TrivialError error;
  };
  // At offset 0 the unexpected part is up to six bytes, the length of "search": "hello world"
  // reports "hello ", while "ad" is cut short by the end. Later errors count from the start of the
  // line: in "add milk" the keyword and the space take four bytes, so "m" is at 4. After a "#" the
  // expected set is empty, because the missing letter carries no label. Lines with a zero byte
  // need the s suffix to keep what follows it.
  const Case cases[] = {
      // No keyword at the start.
      {"", EmptyError, {0, kEnd, keywords}},
      {"x", EmptyError, {0, tokens("x"), keywords}},
      {"hello world", EmptyError, {0, tokens("hello "), keywords}},
      {" add \"a\"", EmptyError, {0, tokens(" add \""), keywords}},
      {"Add \"a\"", EmptyError, {0, tokens("Add \"a"), keywords}},
      {"ad", EmptyError, {0, tokens("ad"), keywords}},
      {"\0add"s, EmptyError, {0, tokens("\0add"s), keywords}},
      {"searc\xFFh", EmptyError, {0, tokens("searc\xFF"), keywords}},
      {"\xFF", EmptyError, {0, tokens("\xFF"), keywords}},
      // "add" without an opening double quote.
      {"add milk", ConsumedError, {4, tokens("m"), quoteOrSpace}},
      {"add", ConsumedError, {3, kEnd, quoteOrSpace}},
      {"addx", ConsumedError, {3, tokens("x"), quoteOrSpace}},
      {"add\r", ConsumedError, {4, kEnd, quoteOrSpace}},
      {"add\0\"x\""s, ConsumedError, {3, tokens("\0"s), quoteOrSpace}},
      // A description that is not closed.
      {"add \"milk", ConsumedError, {9, kEnd, {kQuote}}},
      {"add \"a\tb\"", ConsumedError, {6, tokens("\t"), {kQuote}}},
      {"add \"a\0b\""s, ConsumedError, {6, tokens("\0"s), {kQuote}}},
      {"add \"x\r\"", ConsumedError, {6, tokens("\r"), {kQuote}}},
      {"add \"\x80\"", ConsumedError, {5, tokens("\x80"), {kQuote}}},
      {"add \"x\xAD\"", ConsumedError, {6, tokens("\xAD"), {kQuote}}},
      // A "#" without a letter after it.
      {"add \"x\" #", ConsumedError, {9, kEnd, {}}},
      {"add \"x\" #1", ConsumedError, {9, tokens("1"), {}}},
      {"add \"x\" #a#", ConsumedError, {11, kEnd, {}}},
      {"add \"x\" #\0"s, ConsumedError, {9, tokens("\0"s), {}}},
      {"search #1", ConsumedError, {8, tokens("1"), {}}},
      {"search foo #", ConsumedError, {12, kEnd, {}}},
      {"search caf\xE9 #", ConsumedError, {13, kEnd, {}}},
      {"search #\xD7", ConsumedError, {8, tokens("\xD7"), {}}},
      {"search #\r", ConsumedError, {8, tokens("\r"), {}}},
      // "done" without digits.
      {"done", ConsumedError, {4, kEnd, integerOrSpace}},
      {"done x", ConsumedError, {5, tokens("x"), integerOrSpace}},
      {"done -1", ConsumedError, {5, tokens("-"), integerOrSpace}},
      {"done +1", ConsumedError, {5, tokens("+"), integerOrSpace}},
      {"done\r", ConsumedError, {5, kEnd, integerOrSpace}},
      {"done \0"s, ConsumedError, {5, tokens("\0"s), integerOrSpace}},
      {"done \xB2", ConsumedError, {5, tokens("\xB2"), integerOrSpace}},
      {"done\xA0x", ConsumedError, {5, tokens("x"), integerOrSpace}},
  };
  std::vector<std::string_view> scratch;
  for (const Case& c : cases) {
    // The line is a view into this vector, and so is whatever parseQueryView returns, so the
    // vector has to live until the last check of the loop body.
    const std::vector<char> bytes = exactCopy(c.line);
    const std::string_view line(bytes.data(), bytes.size());
    // The unexpected item is optional and is dereferenced here, so every row of the table must
    // supply one.
    EXPECT_EQ(queryParser(line),
              fails<Query>(c.kind, c.error.offset, *c.error.unexpected, c.error.expected))
        << c.line;
    const auto view = parseQueryView(line, scratch);
    // Stops the test with the line printed; std::get on the wrong alternative would throw instead.
    ASSERT_TRUE(std::holds_alternative<TrivialError>(view)) << c.line;
    EXPECT_EQ(std::get<TrivialError>(view), c.error) << c.line;
  }
}

TEST(QueryParser, ErrorsPrintAsUsersSeeThem) {
  struct Case {
    std::string line, text;
  };
  // Tokens print as decimal byte values, first one and then the rest: 97 with [100,100] is "add",
  // and 34 is the double quote. Labels print as text, split in the same way after the first
  // character.
  const Case cases[] = {
      {"",
       "TrivialError 0 (Just EndOfInput) (fromList [Tokens (97 :| [100,100]),Tokens (100 :| "
       "[111,110,101]),Tokens (115 :| [101,97,114,99,104])])"},
      {"done x",
       "TrivialError 5 (Just (Tokens (120 :| []))) (fromList [Label ('i' :| \"nteger\"),Label ('w' "
       ":| \"hite space\")])"},
      {"add \"milk", "TrivialError 9 (Just EndOfInput) (fromList [Tokens (34 :| [])])"},
      {"hello world",
       "TrivialError 0 (Just (Tokens (104 :| [101,108,108,111,32]))) (fromList [Tokens (97 :| "
       "[100,100]),Tokens (100 :| [111,110,101]),Tokens (115 :| [101,97,114,99,104])])"},
      {"search caf\xE9 #", "TrivialError 13 (Just EndOfInput) (fromList [])"},
  };
  std::vector<std::string_view> scratch;
  for (const Case& c : cases) {
    EXPECT_EQ(textFormPrec(6, std::get<TrivialError>(parseQueryView(c.line, scratch))), c.text);
  }
}

TEST(QueryParser, AcceptedLines) {
  // After a closing quote, a word or a tag, the line could go on with more white space or a "#",
  // so a successful parse still reports both as hints.
  const std::set<ErrorItem> hashOrSpace = {kHash, kWhiteSpace};
  // Once white space has followed the number, another digit can no longer extend it, which leaves
  // white space as the sole hint.
  const std::set<ErrorItem> space = {kWhiteSpace};
  const std::set<ErrorItem> digitOrSpace = {kDigit, kWhiteSpace};
  struct Case {
    std::string line;
    Query query;
    // Where the parser stopped, which may be before the end of the line, as what follows a
    // complete query is left unread.
    std::size_t position;
    std::set<ErrorItem> hints;
  };
  // In "add \"x\" foo #1" parsing stops at 8, before "foo", and the rest is ignored without an
  // error. A digit ends a tag, so "#tag1" gives "tag" and stops at 12. Bytes are taken one at a
  // time, not as UTF-8: a tag keeps 0xC3, which is a letter, and stops at 0xA9, though a
  // description keeps both. A backslash does not escape the quote after it. In a search, words and
  // tags may alternate but are gathered in separate lists.
  const Case cases[] = {
      {"add \"buy milk\" #shop #food", addQuery("buy milk", {"shop", "food"}), 26, hashOrSpace},
      {"add\"\"", addQuery("", {}), 5, hashOrSpace},
      {"add \"x\" foo #1", addQuery("x", {}), 8, hashOrSpace},
      {"add\"x\"#a#b", addQuery("x", {"a", "b"}), 10, hashOrSpace},
      {"add \"x\" #tag1", addQuery("x", {"tag"}), 12, hashOrSpace},
      {"add \"x\" #a #a", addQuery("x", {"a", "a"}), 13, hashOrSpace},
      {"add \"a\\\" #b", addQuery("a\\", {"b"}), 11, hashOrSpace},
      {"add \"x\"\r", addQuery("x", {}), 8, hashOrSpace},
      {"add \"x\"\0#a"s, addQuery("x", {}), 7, hashOrSpace},
      {"add \"caf\xC3\xA9\" #caf\xC3\xA9", addQuery("caf\xC3\xA9", {"caf\xC3"}), 17, hashOrSpace},
      {"add \"\xA0\xFF ~!\" #\xFF", addQuery("\xA0\xFF ~!", {"\xFF"}), 14, hashOrSpace},
      {"done 1", doneQuery(1), 6, digitOrSpace},
      {"done 1 ", doneQuery(1), 7, space},
      {"done5", doneQuery(5), 5, digitOrSpace},
      {"done 007 tail", doneQuery(7), 9, space},
      {"done 5\r", doneQuery(5), 7, space},
      {"done 3\0"s, doneQuery(3), 6, digitOrSpace},
      {"done\xA0 7", doneQuery(7), 7, digitOrSpace},
      {"done 0", doneQuery(0), 6, digitOrSpace},
      {"done 18446744073709551614", doneQuery(kGreatest - 1), 25, digitOrSpace},
      // Numbers beyond the greatest index saturate; leading zeros never do.
      {"done 18446744073709551615", doneQuery(kGreatest), 25, digitOrSpace},
      {"done 18446744073709551616", doneQuery(kGreatest), 25, digitOrSpace},
      {"done 99999999999999999999", doneQuery(kGreatest), 25, digitOrSpace},
      {"done 184467440737095516150", doneQuery(kGreatest), 26, digitOrSpace},
      {"done 000000000000000000000000000042", doneQuery(42), 35, digitOrSpace},
      {"search", searchQuery({}, {}), 6, hashOrSpace},
      {"search milk #sh", searchQuery({"milk"}, {"sh"}), 15, hashOrSpace},
      {"searchfoo", searchQuery({"foo"}, {}), 9, hashOrSpace},
      {"search foo, bar", searchQuery({"foo"}, {}), 10, hashOrSpace},
      {"search a#b c", searchQuery({"a", "c"}, {"b"}), 12, hashOrSpace},
      {"search 123", searchQuery({}, {}), 7, hashOrSpace},
      {"search milk\r", searchQuery({"milk"}, {}), 12, hashOrSpace},
      {"search \0foo"s, searchQuery({}, {}), 7, hashOrSpace},
  };
  std::vector<std::string_view> scratch;
  for (const Case& c : cases) {
    const std::vector<char> bytes = exactCopy(c.line);
    const std::string_view line(bytes.data(), bytes.size());
    EXPECT_EQ(queryParser(line), succeeds(ConsumedOk, c.query, c.position, c.hints)) << c.line;
    const auto view = parseQueryView(line, scratch);
    ASSERT_TRUE(std::holds_alternative<QueryView>(view)) << c.line;
    // The view is turned into a query of the owning kind, so that one expected value serves both
    // entry points.
    EXPECT_EQ(toQuery(std::get<QueryView>(view)), c.query) << c.line;
  }
}

TEST(QueryParser, ParsedQueriesPrintTheirBytesEscaped) {
  struct Case {
    std::string line, text;
  };
  // Bytes beyond ASCII print as decimal escapes, so 0xC3 0xA9 becomes \195\169, and a backslash is
  // doubled. The done case shows the saturated index, one less than the number in the line.
  const Case cases[] = {
      {"add \"buy milk\" #shop #food",
       "Add (Description {getDescription = \"buy milk\"}) [Tag {getTag = \"shop\"},Tag {getTag = "
       "\"food\"}]"},
      {"add \"a\\\" #b", "Add (Description {getDescription = \"a\\\\\"}) [Tag {getTag = \"b\"}]"},
      {"add \"caf\xC3\xA9 1\" #\xC3",
       "Add (Description {getDescription = \"caf\\195\\169 1\"}) [Tag {getTag = \"\\195\"}]"},
      {"done 18446744073709551616", "MakeDone 18446744073709551615"},
      {"search milk #sh",
       "Search (SearchParams {spWords = [SearchWord {getSearchWord = \"milk\"}], spTags = [Tag "
       "{getTag = \"sh\"}]})"},
  };
  for (const Case& c : cases) {
    const auto outcome = queryParser(c.line);
    ASSERT_TRUE(std::holds_alternative<Query>(outcome.result)) << c.line;
    EXPECT_EQ(textForm(std::get<Query>(outcome.result)), c.text);
  }
}

TEST(Query, TextForms) {
  EXPECT_EQ(textForm(addQuery("buy milk", {"shop", "food"})),
            "Add (Description {getDescription = \"buy milk\"}) [Tag {getTag = \"shop\"},Tag "
            "{getTag = \"food\"}]");
  EXPECT_EQ(textForm(addQuery("", {})), "Add (Description {getDescription = \"\"}) []");
  EXPECT_EQ(textForm(doneQuery(5)), "MakeDone 5");
  // At precedence 11, that of a constructor's argument, the whole query gains parentheses; in the
  // list below the elements have none.
  EXPECT_EQ(textFormPrec(11, doneQuery(5)), "(MakeDone 5)");
  EXPECT_EQ(textFormPrec(11, addQuery("", {})), "(Add (Description {getDescription = \"\"}) [])");
  EXPECT_EQ(textForm(searchQuery({"milk"}, {"sh"})),
            "Search (SearchParams {spWords = [SearchWord {getSearchWord = \"milk\"}], spTags = "
            "[Tag {getTag = \"sh\"}]})");
  EXPECT_EQ(textFormList(std::vector<Query>{doneQuery(0), doneQuery(1)}),
            "[MakeDone 0,MakeDone 1]");
}

TEST(Query, EqualityNeedsTheSameVariantAndFields) {
  // Tags compare as sequences: a repeat counts and so does the order. Text is case-sensitive, and
  // two empty queries of different kinds still differ.
  EXPECT_EQ(addQuery("x", {"a", "a"}), addQuery("x", {"a", "a"}));
  EXPECT_NE(addQuery("x", {"a", "a"}), addQuery("x", {"a"}));
  EXPECT_NE(addQuery("x", {"a", "b"}), addQuery("x", {"b", "a"}));
  EXPECT_NE(addQuery("x", {}), addQuery("X", {}));
  EXPECT_NE(doneQuery(1), doneQuery(2));
  EXPECT_NE(searchQuery({"a"}, {}), searchQuery({}, {"a"}));
  EXPECT_NE(searchQuery({}, {}), addQuery("", {}));
}

TEST(ParseQueryView, ViewsPointIntoTheLineAndTheReusedScratch) {
  const std::string line = "add \"buy milk\" #shop #food";
  // Starts with a stale entry; the tag count of 2 below shows that it is dropped and not kept in
  // front of the new tags.
  std::vector<std::string_view> scratch = {"left over"};
  const auto parsed = parseQueryView(line, scratch);
  const auto& add = std::get<AddView>(std::get<QueryView>(parsed));
  // The keyword, the space and the opening quote take bytes 0 to 4, so the description starts at
  // 5. In the same way "shop" starts at 16, after the "#" at 15.
  EXPECT_EQ(add.description.data(), line.data() + 5);
  EXPECT_EQ(add.description, "buy milk");
  ASSERT_EQ(add.tags.size(), 2u);
  // The tags are a view of the scratch itself, so the next parse with the same scratch overwrites
  // them; everything about this result must be checked before that.
  EXPECT_EQ(add.tags.data(), scratch.data());
  EXPECT_EQ(add.tags[0].data(), line.data() + 16);
  EXPECT_EQ(add.tags[1], "food");

  // Later lines reuse the scratch without growing it, and leave nothing stale in it.
  const auto* storage = scratch.data();
  // A named string, because the views of the second result point into it. Its one tag fits the
  // room that two tags took before, so the storage address must not change.
  const std::string fewer = "add \"x\" #y";
  const auto nextParsed = parseQueryView(fewer, scratch);
  const auto& next = std::get<AddView>(std::get<QueryView>(nextParsed));
  EXPECT_EQ(next.tags.size(), 1u);
  EXPECT_EQ(scratch.data(), storage);
  EXPECT_EQ(std::get<MakeDone>(std::get<QueryView>(parseQueryView("done 4", scratch))),
            MakeDone{Index{4}});
  // A done line has no tags, yet parsing it still empties the scratch.
  EXPECT_TRUE(scratch.empty());
}

}  // namespace
}  // namespace taskary
