/*
 * Pins down the exact text that textForm, textFormPrec and textFormList give for bytes, numbers,
 * containers, records and a whole store, in the style of Haskell's show. Most tests build a table
 * of actual and expected strings and hand it to expectAll, starting from single characters and
 * ending with a store that has been added to and marked. The number passed to textFormPrec is the
 * precedence of the surrounding context, and it decides whether a value needs parentheses around
 * it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "TextForm.h"
#include "Todo.h"
#include "Types.h"

namespace taskary {
namespace {

using namespace std::string_literals;

struct Case {
  std::string actual, expected;
};

// A mismatch doesn't stop the loop, so one run reports every failing row. Failures all point at
// the line below, so the two printed strings are what identifies the row.
void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// A plain literal converted to string_view ends at its first NUL, so input holding a zero byte
// must come as a std::string, as the row with the s suffix does.
std::string bytes(std::string_view b) {
  return textForm(b);
}

// An escape is followed by \& only where the next character would be read as part of it: byte 195
// then "1" gives \195\&1, as \1951 would be another number, while "A" follows \195 directly.
// Likewise \SO then "H" would read as \SOH, which is byte 1. Some inputs are split into two
// literals because a C++ \x escape takes in every hex digit after it.
TEST(TextForm, StringLiteralEscapes) {
  expectAll({
      {bytes(""), R"("")"},
      {bytes("caf\xC3\xA9"), R"("caf\195\169")"},
      {bytes("\xC3"
             "1"),
       R"("\195\&1")"},
      {bytes("\xC3\xC3"), R"("\195\195")"},
      {bytes("\xC3"
             "A"),
       R"("\195A")"},
      {bytes("\xFF"), R"("\255")"},
      {bytes("\x0E"
             "H"),
       R"("\SO\&H")"},
      {bytes("\x0E"
             "h"),
       R"("\SOh")"},
      {bytes("\x0E"), R"("\SO")"},
      {bytes("a\tb\r"), R"("a\tb\r")"},
      {bytes("a\"b'"), R"("a\"b'")"},
      {bytes("\\"), R"("\\")"},
      {bytes("\x7F"), R"("\DEL")"},
      {bytes("\0\x01\x07\x08\x0A\x0B\x0C\x1B\x1F"s), R"("\NUL\SOH\a\b\n\v\f\ESC\US")"},
      {bytes("\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1C\x1D\x1E\x02\x03\x04\x05\x06\x0F"),
       R"("\DLE\DC1\DC2\DC3\DC4\NAK\SYN\ETB\CAN\EM\SUB\FS\GS\RS\STX\ETX\EOT\ENQ\ACK\SI")"},
      {bytes("\x80"
             "9\x80"),
       R"("\128\&9\128")"},
  });
}

TEST(TextForm, EveryByteRendersAsPrintableAscii) {
  std::string all;
  // The counter is an int because a char could not reach 256 to end the loop.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (char c : textForm(std::string_view(all))) {
    // Where char is signed, a raw byte from 0x80 up is negative and fails here; where it is
    // unsigned, it fails the upper bound instead.
    EXPECT_GE(c, 0x20);
    EXPECT_LE(c, 0x7E);
  }
}

// The quote rules are the reverse of those for strings: the single quote is escaped here and the
// double quote is left bare.
TEST(TextForm, CharacterLiterals) {
  expectAll({
      {textForm('w'), "'w'"},
      {textForm('\''), R"('\'')"},
      {textForm('"'), R"('"')"},
      {textForm('\x0E'), R"('\SO')"},
      {textForm('\\'), R"('\\')"},
  });
}

// A negative number stays bare up to precedence 6 and is wrapped from 7; one that is not negative
// stays bare even at 11. INT64_MIN is the edge case, since its magnitude does not fit in an
// int64_t.
TEST(TextForm, NumbersAndPrecedence) {
  expectAll({
      {textFormPrec(11, std::uint64_t{18446744073709551615u}), "18446744073709551615"},
      {textFormPrec(0, std::int64_t{-5}), "-5"},
      {textFormPrec(6, std::int64_t{-5}), "-5"},
      {textFormPrec(7, std::int64_t{-5}), "(-5)"},
      {textFormPrec(11, std::int64_t{5}), "5"},
      {textFormPrec(11, std::int64_t{INT64_MIN}), "(-9223372036854775808)"},
      {textFormPrec(11, std::uint8_t{255}), "255"},
      {textFormPrec(11, Index{3}), "3"},
  });
}

// Characters in a list join into one string literal, so an empty tail reads "" for char but [] for
// uint8_t. Nothing stays bare at 11, having no argument, while Just 7 is wrapped. A pair's own
// parentheses already delimit its parts, so the -1 inside gets none.
TEST(TextForm, CollectionsAndOptionalValues) {
  using Bytes = NonEmpty<std::uint8_t>;
  expectAll({
      {textForm(Bytes{97, {100, 100}}), "97 :| [100,100]"},
      {textForm(Bytes{120, {}}), "120 :| []"},
      {textFormPrec(6, Bytes{120, {}}), "(120 :| [])"},
      {textFormPrec(11, Bytes{120, {}}), "(120 :| [])"},
      {textForm(NonEmpty<char>{'w', {'h', 'i', 't', 'e'}}), R"('w' :| "hite")"},
      {textForm(NonEmpty<char>{'x', {}}), R"('x' :| "")"},
      {textFormList(std::vector<char>{'a', '"'}), R"("a\"")"},
      {textFormList(std::vector<std::string>{"ab", "c"}), R"(["ab","c"])"},
      {textFormList(std::vector<Index>{}), "[]"},
      {textFormList(std::vector<Index>{Index{0}, Index{1}, Index{2}}), "[0,1,2]"},
      {textForm(std::optional<std::uint64_t>{}), "Nothing"},
      {textFormPrec(11, std::optional<std::uint64_t>{}), "Nothing"},
      {textForm(std::optional<std::uint64_t>{7}), "Just 7"},
      {textFormPrec(11, std::optional<std::uint64_t>{7}), "(Just 7)"},
      {textForm(std::optional<Tag>{Tag("a")}), R"(Just (Tag {getTag = "a"}))"},
      {textForm(std::set<Index>{Index{2}, Index{0}}), "fromList [0,2]"},
      {textFormPrec(11, std::set<Index>{Index{2}, Index{0}}), "(fromList [0,2])"},
      {textFormPrec(11, std::set<Index>{}), "(fromList [])"},
      {textForm(std::map<Index, std::vector<SearchWord>>{{Index{0}, {SearchWord("buy")}}}),
       R"(fromList [(0,[SearchWord {getSearchWord = "buy"}])])"},
      {textFormPrec(11, std::pair<std::int64_t, std::string>{-1, "x"}), R"((-1,"x"))"},
  });
}

TEST(TextForm, RecordsAndConstructorApplications) {
  // The form writes into out, so out is returned only after end() has finished the text.
  // Parentheses appear at 11 but not at 10, and a field that is itself a record is wrapped while
  // the empty list is not.
  auto application = [](int precedence) {
    std::string out;
    ConstructorForm(out, precedence, "Add").field(Description("x")).field(std::vector<Tag>{}).end();
    return out;
  };
  auto bare = [](int precedence) {
    std::string out;
    ConstructorForm(out, precedence, "EndOfInput").end();
    return out;
  };
  expectAll({
      {application(0), R"(Add (Description {getDescription = "x"}) [])"},
      {application(10), R"(Add (Description {getDescription = "x"}) [])"},
      {application(11), R"((Add (Description {getDescription = "x"}) []))"},
      {bare(11), "EndOfInput"},
  });
}

TEST(TextForm, DomainTypes) {
  const TodoItem item{Index{0}, Description("buy milk"), {Tag("shop"), Tag("food")}};
  expectAll({
      {textForm(Description("buy milk")), R"(Description {getDescription = "buy milk"})"},
      {textFormPrec(11, Description("buy milk")), R"((Description {getDescription = "buy milk"}))"},
      {textForm(Tag("shop")), R"(Tag {getTag = "shop"})"},
      {textForm(SearchWord("milk")), R"(SearchWord {getSearchWord = "milk"})"},
      {textForm(SearchParams{{SearchWord("milk")}, {Tag("sh")}}),
       R"(SearchParams {spWords = [SearchWord {getSearchWord = "milk"}], spTags = [Tag {getTag = "sh"}]})"},
      {textForm(SearchParams{}), "SearchParams {spWords = [], spTags = []}"},
      {textForm(item),
       R"(TodoItem {tiIndex = 0, tiDescription = Description {getDescription = "buy milk"}, tiTags = [Tag {getTag = "shop"},Tag {getTag = "food"}]})"},
      {textFormPrec(11, item).substr(0, 10), "(TodoItem "},
      {textForm(TodoItemList({item, item})), textFormList(std::vector<TodoItem>{item, item})},
      {textForm(TodoItem{greatestIndex, Description(""), {}}),
       R"(TodoItem {tiIndex = 18446744073709551615, tiDescription = Description {getDescription = ""}, tiTags = []})"},
  });
}

TEST(TextForm, Store) {
  Taskary store = emptyTaskary();
  EXPECT_EQ(textForm(store), "Taskary {tyTodos = [], tyDone = fromList [], tyWords = fromList []}");

  const std::vector<std::string_view> shop = {"shop"};
  add(store, "buy milk", shop);
  add(store, "call mom", {});
  // Has to follow the adds, since a mark on an index that no item has is ignored. The marked item
  // stays in tyTodos, which lists newest first, while tyWords runs in ascending index order.
  done(store, Index{1});
  EXPECT_EQ(
      textForm(store),
      R"(Taskary {tyTodos = [TodoItem {tiIndex = 1, tiDescription = Description {getDescription = "call mom"}, tiTags = []},TodoItem {tiIndex = 0, tiDescription = Description {getDescription = "buy milk"}, tiTags = [Tag {getTag = "shop"}]}], tyDone = fromList [1], tyWords = fromList [(0,[SearchWord {getSearchWord = "buy"},SearchWord {getSearchWord = "milk"}]),(1,[SearchWord {getSearchWord = "call"},SearchWord {getSearchWord = "mom"}])]})");
  EXPECT_EQ(textFormPrec(11, store).front(), '(');
}

}  // namespace
}  // namespace taskary
