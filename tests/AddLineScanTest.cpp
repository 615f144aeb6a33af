#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "AddLineScan.h"
#include "ParseTestSupport.h"
#include "Query.h"

namespace taskary {
namespace {

using namespace std::string_literals;
using parsetest::exactCopy;

// The add query that the grammar alone reads from the line, if any.
std::optional<Query> grammarAdd(std::string_view line) {
  const auto outcome = queryParser(line);
  const auto* query = std::get_if<Query>(&outcome.result);
  if (query == nullptr || !std::holds_alternative<Add>(*query)) return std::nullopt;
  return *query;
}

// What the scan yields for the line must be what the grammar yields: the
// same add query, as views into the line where the grammar takes them
// from, the tags being the whole of the caller's list. And the scan must
// yield a query for every line that the grammar reads as an add query.
void expectAgreesWithGrammar(std::string_view line) {
  std::vector<std::string_view> tags = {"left", "over"};
  const std::optional<AddView> scanned = scanAddLine(line, tags);
  const std::optional<Query> expected = grammarAdd(line);
  ASSERT_EQ(scanned.has_value(), expected.has_value()) << testing::PrintToString(line);
  if (!scanned) return;
  EXPECT_EQ(toQuery(QueryView(*scanned)), *expected) << testing::PrintToString(line);

  EXPECT_EQ(scanned->tags.data(), tags.data());
  EXPECT_EQ(scanned->tags.size(), tags.size());
  // No keyword nor white space holds a double quote, so the line's first
  // one opens the description.
  EXPECT_EQ(scanned->description.data(), line.data() + line.find('"') + 1);
  const char* after = scanned->description.data() + scanned->description.size() + 1;
  for (const std::string_view tag : scanned->tags) {
    ASSERT_GE(tag.data(), after) << testing::PrintToString(line);
    ASSERT_LE(tag.data() + tag.size(), line.data() + line.size());
    EXPECT_EQ(tag.data()[-1], '#');
    after = tag.data() + tag.size();
  }

  // Scanned onto a list, the tags follow what it held, and are the same.
  std::vector<std::string_view> onto = {"left", "over"};
  const std::optional<AddView> appended = scanAddLineOnto(line, onto);
  ASSERT_TRUE(appended.has_value()) << testing::PrintToString(line);
  EXPECT_EQ(appended->description, scanned->description);
  EXPECT_EQ(appended->tags.data(), onto.data() + 2);
  EXPECT_EQ(onto.size(), 2 + scanned->tags.size());
  EXPECT_TRUE(std::ranges::equal(appended->tags, scanned->tags));
  EXPECT_EQ(onto[0], "left");
  EXPECT_EQ(onto[1], "over");
}

TEST(ScanAddLine, AcceptedLines) {
  struct Case {
    std::string line;
    std::string description;
    std::vector<std::string> tags;
  };
  const Case cases[] = {
      // The usual shape, around the lengths where the reading changes: a
      // line under one block, one block exactly, tag lists within the last
      // block, over two blocks and beyond.
      {"add \"milk\" #shop", "milk", {"shop"}},
      {"add \"0123456789\"", "0123456789", {}},
      {"add \"buy milk\" #shop #food", "buy milk", {"shop", "food"}},
      {"add \"description of thirty-one bytes\"", "description of thirty-one bytes", {}},
      {"add \"a description that is more than two blocks long\" #a",
       "a description that is more than two blocks long",
       {"a"}},
      {"add \"x\" #a #bb #ccc #dddd #eeeee", "x", {"a", "bb", "ccc", "dddd", "eeeee"}},
      {"add \"x\" #a #b #c #d #e #f #g #h #i #j #k #l",
       "x",
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}},
      {"add \"\" #zZ", "", {"zZ"}},
      {"add \"long enough description\"   ", "long enough description", {}},
      {"add \"long enough description\"#a#b", "long enough description", {"a", "b"}},
      // Other openings.
      {"add\"x\"", "x", {}},
      {"add\"long enough description\" #a", "long enough description", {"a"}},
      {"add \t\xA0\"long enough description\" #a", "long enough description", {"a"}},
      {"add  \"long enough description\" #a", "long enough description", {"a"}},
      // Description bytes from A0 up, in blocks and at their edges.
      {"add \"\xA0\xFF caf\xE9 \xAC\xAE and more\" #x",
       "\xA0\xFF caf\xE9 \xAC\xAE and more",
       {"x"}},
      {"add \"fifteen bytes \xE9\" #x", "fifteen bytes \xE9", {"x"}},
      {"add \"\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\"",
       "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9",
       {}},
      {"add \"a\\\" #b", "a\\", {"b"}},
      // Tag lists of any other shape.
      {"add \"long enough description\" #caf\xE9 #x", "long enough description", {"caf\xE9", "x"}},
      {"add \"long enough description\" #\xAA\xB5\xBA\xC0\xFF",
       "long enough description",
       {"\xAA\xB5\xBA\xC0\xFF"}},
      {"add \"long enough description\" #a\xD7 #x", "long enough description", {"a"}},
      {"add \"long enough description\"\t#a\xA0#b\r\n\v\f", "long enough description", {"a", "b"}},
      {"add \"long enough description\" #tag1 #x", "long enough description", {"tag"}},
      {"add \"long enough description\" foo #bar", "long enough description", {}},
      {"add \"long enough description\" #a\"#b", "long enough description", {"a"}},
      {"add \"long enough description\" #a -#b", "long enough description", {"a"}},
      {"add \"long enough description\"\0#a"s, "long enough description", {}},
      {"add \"x\" #a #b #c #d #e #f #g #h #i #j #k #l #m #n #o #p #q",
       "x",
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q"}},
  };
  for (const Case& c : cases) {
    const std::vector<char> bytes = exactCopy(c.line);
    const std::string_view line(bytes.data(), bytes.size());
    std::vector<std::string_view> tags;
    const std::optional<AddView> scanned = scanAddLine(line, tags);
    ASSERT_TRUE(scanned.has_value()) << testing::PrintToString(c.line);
    EXPECT_EQ(scanned->description, c.description) << testing::PrintToString(c.line);
    EXPECT_EQ(std::vector<std::string>(scanned->tags.begin(), scanned->tags.end()), c.tags)
        << testing::PrintToString(c.line);
    expectAgreesWithGrammar(line);
  }
}

TEST(ScanAddLine, DeclinedLines) {
  struct Case {
    std::string line;
    bool grammarFails;  // or else reads it as another query
  };
  const Case cases[] = {
      {"", true},
      {"ad", true},
      {"Add \"x\"", true},
      {" add \"x\"", true},
      {"add", true},
      {"addx", true},
      {"add milk", true},
      {"add #a \"x\"", true},
      {"done 1", false},
      {"search milk #shop", false},
      {"search add \"x\"", false},
      // Descriptions that are not closed, or hold a byte no description may.
      {"add \"x", true},
      {"add \"a description that is not closed", true},
      {"add \"a description that is not closed\xE9", true},
      {"add \"tab\tinside a long description\"", true},
      {"add \"soft\xADhyphen in a long description\"", true},
      {"add \"delete\x7F in a long description\"", true},
      {"add \"control \x85 in a long description\"", true},
      {"add \"nul \0 in a long description\""s, true},
      {"add \"control \x9F at the end\"", true},
      // A "#" without a letter after it, in lists of every shape.
      {"add \"x\" #", true},
      {"add \"x\" #1", true},
      {"add \"long enough description\" #", true},
      {"add \"long enough description\" #a#", true},
      {"add \"long enough description\" # a", true},
      {"add \"long enough description\" #a ##b", true},
      {"add \"long enough description\" #\xD7", true},
      {"add \"long enough description\" #caf\xE9 #", true},
      {"add \"long enough description\" #abcdefghij #klmnop #", true},
      {"add \"x\" #a #b #c #d #e #f #g #h #i #j #k #l #", true},
      {"add \"x\" #a #b #c #d #e #f #g #h #i #j #k #l #m #n #o #p #", true},
  };
  for (const Case& c : cases) {
    const std::vector<char> bytes = exactCopy(c.line);
    const std::string_view line(bytes.data(), bytes.size());
    std::vector<std::string_view> tags;
    EXPECT_FALSE(scanAddLine(line, tags).has_value()) << testing::PrintToString(c.line);
    const auto parsed = parseQueryView(line, tags);
    if (c.grammarFails) {
      EXPECT_TRUE(std::holds_alternative<TrivialError>(parsed)) << testing::PrintToString(c.line);
    } else {
      ASSERT_TRUE(std::holds_alternative<QueryView>(parsed)) << testing::PrintToString(c.line);
      EXPECT_FALSE(std::holds_alternative<AddView>(std::get<QueryView>(parsed)));
    }
  }
}

// Descriptions and tag lists of every length up to past two blocks, so
// that each ends at every place in a block, with the line's length on
// either side of one and of two blocks.
TEST(ScanAddLine, EveryLengthOfDescriptionAndTag) {
  constexpr std::string_view kText = "The quick brown fox jumps over the lazy dog, and again: 0123";
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t length = 0; length <= kText.size(); ++length) {
    for (const std::string_view tail : {"", " #t", "\xE9", " #t\xE9"}) {
      const std::string description = std::string(kText.substr(0, length)) + std::string(tail);
      const std::string text = "add \"" + description + "\"";
      const std::vector<char> bytes = exactCopy(text);
      const std::string_view line(bytes.data(), bytes.size());
      std::vector<std::string_view> tags;
      const std::optional<AddView> scanned = scanAddLine(line, tags);
      ASSERT_TRUE(scanned.has_value()) << text;
      EXPECT_EQ(scanned->description, description);
      EXPECT_TRUE(scanned->tags.empty());
      expectAgreesWithGrammar(line);
    }
  }
  for (std::size_t length = 1; length <= kLetters.size(); ++length) {
    for (const std::string_view before : {"add \"x\" #", "add \"long enough description\" #a #"}) {
      const std::string tag(kLetters.substr(0, length));
      for (const std::string_view after : {"", " ", "\xE9", "1"}) {
        const std::string text = std::string(before) + tag + std::string(after);
        const std::vector<char> bytes = exactCopy(text);
        const std::string_view line(bytes.data(), bytes.size());
        std::vector<std::string_view> tags;
        const std::optional<AddView> scanned = scanAddLine(line, tags);
        ASSERT_TRUE(scanned.has_value()) << text;
        ASSERT_FALSE(scanned->tags.empty()) << text;
        EXPECT_EQ(scanned->tags.back(), after == "\xE9" ? tag + "\xE9" : tag) << text;
        expectAgreesWithGrammar(line);
      }
    }
  }
}

// Lines built mostly as add lines are, from pieces that each go wrong now
// and then: every byte class in descriptions and tags, every white space,
// stray quotes and "#", lengths on both sides of one and two blocks, and
// now and then a line of any bytes at all.
class LineMaker {
 public:
  explicit LineMaker(std::uint64_t seed) : random_(seed) {}

  std::string next() {
    std::string line;
    if (chance(5)) {
      for (std::size_t n = below(48); n > 0; --n) line += anyByte();
      return line;
    }
    line += chance(5) ? pick({"ad", "Add", "done ", "search ", "addd"}) : "add";
    whiteSpace(line, chance(70) ? 1 : below(4));
    if (!chance(3)) line += '"';
    for (std::size_t n = below(chance(50) ? 20 : 48); n > 0; --n)
      line += chance(90) ? printable() : anyByte();
    if (!chance(5)) line += '"';
    for (std::size_t n = below(chance(30) ? 1 : 7); n > 0; --n) {
      whiteSpace(line, chance(75) ? 1 : below(3));
      if (!chance(4)) line += '#';
      for (std::size_t letters = below(9); letters > 0; --letters)
        line += chance(90) ? letter() : anyByte();
    }
    if (chance(10)) line += pick({"1", "x", "\"", "#", " #", "\xD7", "\xA0#a"});
    return line;
  }

 private:
  bool chance(unsigned percent) { return below(100) < percent; }
  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  char anyByte() { return static_cast<char>(below(256)); }
  char printable() {
    if (chance(10)) return static_cast<char>(0xA0 + below(0x60));
    return static_cast<char>(0x20 + below(0x5F));
  }
  char letter() {
    constexpr std::string_view kLetters = "abcxyzABCXYZ\xAA\xB5\xBA\xC0\xD6\xD8\xE9\xF6\xF8\xFF";
    return chance(90) ? static_cast<char>('a' + below(26)) : kLetters[below(kLetters.size())];
  }
  void whiteSpace(std::string& line, std::size_t n) {
    constexpr std::string_view kSpaces = "\t\n\v\f\r \xA0";
    for (; n > 0; --n) line += chance(85) ? ' ' : kSpaces[below(kSpaces.size())];
  }
  const char* pick(std::initializer_list<const char*> choices) {
    return choices.begin()[below(choices.size())];
  }

  std::mt19937_64 random_;
};

TEST(ScanAddLine, AgreesWithTheGrammarOnRandomLines) {
  LineMaker maker(20240611);
  std::size_t added = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::string text = maker.next();
    const std::vector<char> bytes = exactCopy(text);
    const std::string_view line(bytes.data(), bytes.size());
    expectAgreesWithGrammar(line);
    if (HasFatalFailure()) return;
    added += grammarAdd(line).has_value() ? 1 : 0;
  }
  // About half the lines must be add queries for the test to mean much.
  EXPECT_GT(added, 80000u);
}

// The view form runs the scan before the grammar; it must yield the same
// for a line whichever reads it, with the scratch list reused throughout.
TEST(ParseQueryView, AgreesWithTheOwningForm) {
  LineMaker maker(7);
  std::vector<std::string_view> scratch;
  for (int i = 0; i < 20000; ++i) {
    const std::string line = maker.next();
    const auto owned = queryParser(line);
    const auto viewed = parseQueryView(line, scratch);
    if (const auto* error = std::get_if<TrivialError>(&viewed)) {
      EXPECT_EQ(owned.result, (std::variant<Query, TrivialError>(*error)));
    } else {
      EXPECT_EQ(owned.result,
                (std::variant<Query, TrivialError>(toQuery(std::get<QueryView>(viewed)))));
    }
  }
}

}  // namespace
}  // namespace taskary
