/*
 * Tests the small parsers that the query grammar is built from, one at a time. Each is run on a
 * line, in some cases from a given offset, and its outcome is compared whole: whether input was
 * consumed, the value, the position reached, and the items expected there. Bytes are classified
 * singly, with values above 0x7F read as Latin-1 characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "ParseTestSupport.h"
#include "QueryTokens.h"

namespace taskary {
namespace {

using namespace taskary::parse;

using namespace std::string_literals;
using namespace parsetest;
using enum OutcomeKind;
using None = std::monostate;
using SV = std::string_view;

TEST(WhiteSpaceParser, SkipsOnlyWhiteSpaceAndAlwaysLeavesItsLabel) {
  EXPECT_EQ(run(whiteSpaceParser, ""), succeeds<None>(EmptyOk, {}, 0, {kWhiteSpace}));
  EXPECT_EQ(run(whiteSpaceParser, " \t\n\v\f\r\xA0x"),
            succeeds<None>(ConsumedOk, {}, 7, {kWhiteSpace}));
  EXPECT_EQ(run(whiteSpaceParser, "\r"), succeeds<None>(ConsumedOk, {}, 1, {kWhiteSpace}));
  // Control bytes outside tab to carriage return do not count as white space, nor does 0x85, while
  // 0xA0 above does. Skipping nothing is still a success, of the kind that consumes no input.
  for (const char notSpace : "\0\x08\x0E\x1C\x1F\x85"s) {
    EXPECT_EQ(run(whiteSpaceParser, std::string(1, notSpace)),
              succeeds<None>(EmptyOk, {}, 0, {kWhiteSpace}))
        << int(notSpace);
  }
}

TEST(KeywordParser, Cases) {
  const ErrorItem add = tokens("add");
  struct Case {
    Expected keyword;
    SV line;
    OwnedOutcome<None> outcome;
  };
  // No word boundary is needed: "addx" matches and stops at 3. A match also skips the white space
  // after it, so "add \t x" reaches 6. A mismatch consumes nothing and reports as many bytes as
  // the keyword has, if the line has them: " done" gives " don".
  const Case cases[] = {
      {Expected::Add, "", fails<None>(EmptyError, 0, kEnd, {add})},
      {Expected::Add, "ad", fails<None>(EmptyError, 0, tokens("ad"), {add})},
      {Expected::Add, "axe", fails<None>(EmptyError, 0, tokens("axe"), {add})},
      {Expected::Add, "ADD", fails<None>(EmptyError, 0, tokens("ADD"), {add})},
      {Expected::Add, "add", succeeds<None>(ConsumedOk, {}, 3, {kWhiteSpace})},
      {Expected::Add, "addx", succeeds<None>(ConsumedOk, {}, 3, {kWhiteSpace})},
      {Expected::Add, "add \t x", succeeds<None>(ConsumedOk, {}, 6, {kWhiteSpace})},
      {Expected::Search, "sea", fails<None>(EmptyError, 0, tokens("sea"), {tokens("search")})},
      {Expected::Search, "searching", succeeds<None>(ConsumedOk, {}, 6, {kWhiteSpace})},
      {Expected::Done, " done", fails<None>(EmptyError, 0, tokens(" don"), {tokens("done")})},
  };
  for (const Case& c : cases) EXPECT_EQ(run(keywordParser(c.keyword), c.line), c.outcome) << c.line;
}

TEST(DescriptionParser, TakesTheBodyVerbatim) {
  struct Case {
    SV line;
    OwnedOutcome<SV> outcome;
  };
  // The value leaves out the opening quote, and the position stays on the byte that ended the
  // body. An unclosed body still succeeds here; the missing quote is left for closingQuoteParser
  // to report.
  const Case cases[] = {
      {"\"\"", succeeds<SV>(ConsumedOk, "", 1, {})},
      {"\"buy milk\"", succeeds<SV>(ConsumedOk, "buy milk", 9, {})},
      {"\"a\\\"", succeeds<SV>(ConsumedOk, "a\\", 3, {})},
      {"\"a\tb\"", succeeds<SV>(ConsumedOk, "a", 2, {})},
      {"\"abc", succeeds<SV>(ConsumedOk, "abc", 4, {})},
      {"\"", succeeds<SV>(ConsumedOk, "", 1, {})},
      {"x\"", fails<SV>(EmptyError, 0, tokens("x"), {kQuote})},
      {"", fails<SV>(EmptyError, 0, kEnd, {kQuote})},
  };
  for (const Case& c : cases) EXPECT_EQ(run(descriptionParser, c.line), c.outcome) << c.line;
}

TEST(DescriptionParser, WhichBytesEndTheBody) {
  // The quote, control bytes, 0x7F to 0x9F and the soft hyphen 0xAD end the body.
  for (const char b : "\x00\x09\x0D\x1F\x22\x7F\x80\x9F\xAD"s) {
    const std::string line = "\"a"s + b + "z";
    EXPECT_EQ(run(descriptionParser, line), succeeds<SV>(ConsumedOk, "a", 2, {})) << int(b);
  }
  // These include the neighbours of the excluded bytes, such as 0xAC and 0xAE on either side of
  // 0xAD, to pin the edges.
  for (const char b : "\x20\x21\x5C\x7E\xA0\xAC\xAE\xFF"s) {
    const std::string line = "\"a"s + b + "z";
    EXPECT_EQ(run(descriptionParser, line), succeeds<SV>(ConsumedOk, SV(line).substr(1), 4, {}))
        << int(b);
  }
}

TEST(ClosingQuoteParser, Cases) {
  // Starts at offset 3, on the closing quote, but positions count from the start of the line: the
  // quote and two spaces lead to 6.
  EXPECT_EQ(run(closingQuoteParser, "\"ab\"  x", 3),
            succeeds<None>(ConsumedOk, {}, 6, {kWhiteSpace}));
  EXPECT_EQ(run(closingQuoteParser, "\"ab\"", 3), succeeds<None>(ConsumedOk, {}, 4, {kWhiteSpace}));
  EXPECT_EQ(run(closingQuoteParser, "\"ab\t", 3),
            fails<None>(EmptyError, 3, tokens("\t"), {kQuote}));
  EXPECT_EQ(run(closingQuoteParser, "\"ab", 3), fails<None>(EmptyError, 3, kEnd, {kQuote}));
}

TEST(HashParser, Cases) {
  EXPECT_EQ(run(hashParser, "#a"), succeeds<SV>(ConsumedOk, "#", 1, {}));
  EXPECT_EQ(run(hashParser, "a#"), fails<SV>(EmptyError, 0, tokens("a"), {kHash}));
  EXPECT_EQ(run(hashParser, ""), fails<SV>(EmptyError, 0, kEnd, {kHash}));
}

TEST(WordParser, Cases) {
  struct Case {
    SV line;
    OwnedOutcome<SV> outcome;
  };
  // Latin-1 letters belong to a word, but the signs 0xD7 and 0xF7 among them do not. UTF-8 is not
  // decoded, so a word may end inside a character, as after 0xC3 here. A failure names no expected
  // item.
  const Case cases[] = {
      {"milk,", succeeds<SV>(ConsumedOk, "milk", 4, {})},
      {"\xAA\xB5\xBA\xDF\xD6\xD8\xF6\xF8\xFF",
       succeeds<SV>(ConsumedOk, "\xAA\xB5\xBA\xDF\xD6\xD8\xF6\xF8\xFF", 9, {})},
      {"caf\xC3\xA9", succeeds<SV>(ConsumedOk, "caf\xC3", 4, {})},
      {"a\xD7", succeeds<SV>(ConsumedOk, "a", 1, {})},
      {"a\xF7", succeeds<SV>(ConsumedOk, "a", 1, {})},
      {"2kg", fails<SV>(EmptyError, 0, tokens("2"), {})},
      {"#a", fails<SV>(EmptyError, 0, tokens("#"), {})},
      {"", fails<SV>(EmptyError, 0, kEnd, {})},
  };
  for (const Case& c : cases) EXPECT_EQ(run(wordParser, c.line), c.outcome) << c.line;
}

}  // namespace
}  // namespace taskary
