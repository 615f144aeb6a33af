/*
 * Checks the parser combinators on short lines by comparing whole outcomes: kind, value or error,
 * end position and pending hints. A piece takes a line and a position; run turns its result into
 * an owning outcome that can be compared with what succeeds or fails builds. Whether a piece
 * consumed input steers the rest: a failure that consumed nothing lets choice, optional and many
 * carry on, while one that consumed ends them. Hints left by a success record what could also have
 * stood at its end, and they join the error if the next step fails there without consuming.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteClass.h"
#include "ParseTestSupport.h"
#include "Parser.h"

namespace taskary {
namespace {

using namespace taskary::parse;

using namespace parsetest;
using enum OutcomeKind;
using SV = std::string_view;

const ErrorItem kAdd = tokens("add");
const ErrorItem kDone = tokens("done");
const ErrorItem kSearch = tokens("search");

// Given no hint set, so its failure expects nothing; that is why the "#1" cases below have an
// empty expected set.
constexpr auto letters = nonEmptyByteRun<isLetterByte>();
constexpr auto spaces = byteRun<isSpaceByte>(HintSet{Expected::WhiteSpace});
constexpr auto digits = nonEmptyByteRun<isDigitByte>(HintSet{Expected::Digit});
// Yields the letters without the "#". On "#1" the "#" is consumed before the letters fail, which
// makes this the tests' stock example of a failure after consuming, at offset 1.
constexpr auto hashTag = sequence(literal(Expected::Hash), letters, keepSecond);
constexpr auto addLiteral = literal(Expected::Add);
constexpr auto doneLiteral = literal(Expected::Done);
constexpr auto searchLiteral = literal(Expected::Search);

// Fails without consuming, yet reports its failure one byte further on, so
// that the rules which look at a failure's offset can be seen to do so.
constexpr auto failsAhead = [](SV line, std::size_t position) {
  // The false marks nothing as consumed although the offset is position + 1; on "xy" from 0 the
  // failure lies at 1, while a piece tried next starts at 0.
  return failure<SV>(false, failureAt(line, position + 1, 1, HintSet{Expected::Hash}));
};

// Consumes one "a" leaving the hint "digit", or one "b" leaving "integer";
// fails without consuming, expecting "#", on anything else.
constexpr auto hintedByte = [](SV line, std::size_t position) {
  const SV rest = line.substr(position);
  if (rest.starts_with('a'))
    return success(true, rest.substr(0, 1), position + 1, HintSet{Expected::Digit});
  if (rest.starts_with('b'))
    return success(true, rest.substr(0, 1), position + 1, HintSet{Expected::Integer});
  return failure<SV>(false, failureAt(line, position, 1, HintSet{Expected::Hash}));
};

TEST(Expected, DeclaredInItemOrderWithTheirTexts) {
  // Listed in ascending ErrorItem order, so matching it index by index ties the numeric values 0
  // to 7 of Expected to that order. A moved enumerator has to move here too.
  const std::vector<ErrorItem> all = {kQuote,  kHash,  kAdd,     kDone,
                                      kSearch, kDigit, kInteger, kWhiteSpace};
  HintSet every;
  for (unsigned i = 0; i < all.size(); ++i) {
    EXPECT_EQ(toErrorItem(static_cast<Expected>(i)), all[i]) << i;
    every = every | HintSet{static_cast<Expected>(i)};
  }
  EXPECT_EQ(toErrorItems(every), std::set<ErrorItem>(all.begin(), all.end()));
  EXPECT_TRUE(toErrorItems(HintSet{}).empty());
}

TEST(Literal, Cases) {
  struct Case {
    SV line;
    std::size_t position;
    OwnedOutcome<SV> outcome;
  };
  // The found bytes are cut at the literal's length or at the end of the line, so "ad" reports two
  // bytes and "axe" three, though its first byte matches. A position equal to the line's length,
  // as in "xadd" at 4, reports the end of input.
  const Case cases[] = {
      {"", 0, fails<SV>(EmptyError, 0, kEnd, {kAdd})},
      {"xadd", 4, fails<SV>(EmptyError, 4, kEnd, {kAdd})},
      {"ad", 0, fails<SV>(EmptyError, 0, tokens("ad"), {kAdd})},
      {"axe", 0, fails<SV>(EmptyError, 0, tokens("axe"), {kAdd})},
      {"ADD", 0, fails<SV>(EmptyError, 0, tokens("ADD"), {kAdd})},
      {"addx", 0, succeeds<SV>(ConsumedOk, "add", 3, {})},
      {"x add", 2, succeeds<SV>(ConsumedOk, "add", 5, {})},
  };
  for (const Case& c : cases) EXPECT_EQ(run(addLiteral, c.line, c.position), c.outcome) << c.line;
  // The found bytes are as many as the literal has, wherever they differ.
  EXPECT_EQ(run(doneLiteral, "donx"), fails<SV>(EmptyError, 0, tokens("donx"), {kDone}));
  EXPECT_EQ(run(searchLiteral, "sea"), fails<SV>(EmptyError, 0, tokens("sea"), {kSearch}));
  EXPECT_EQ(run(searchLiteral, "seaside"), fails<SV>(EmptyError, 0, tokens("seasid"), {kSearch}));
}

TEST(ByteRun, LabelledOrNotWhetherOrNotItConsumes) {
  EXPECT_EQ(run(spaces, "x"), succeeds<SV>(EmptyOk, "", 0, {kWhiteSpace}));
  EXPECT_EQ(run(spaces, ""), succeeds<SV>(EmptyOk, "", 0, {kWhiteSpace}));
  // The hint stays after consuming too, since one more space could have followed.
  EXPECT_EQ(run(spaces, " \t\rx", 0), succeeds<SV>(ConsumedOk, " \t\r", 3, {kWhiteSpace}));
  constexpr auto unlabelled = byteRun<isLetterByte>();
  EXPECT_EQ(run(unlabelled, "ab1"), succeeds<SV>(ConsumedOk, "ab", 2, {}));
  EXPECT_EQ(run(unlabelled, "1"), succeeds<SV>(EmptyOk, "", 0, {}));
}

TEST(NonEmptyByteRun, FailsOnlyWhenEmpty) {
  EXPECT_EQ(run(letters, "ab1"), succeeds<SV>(ConsumedOk, "ab", 2, {}));
  EXPECT_EQ(run(letters, "1ab"), fails<SV>(EmptyError, 0, tokens("1"), {}));
  EXPECT_EQ(run(letters, "ab", 2), fails<SV>(EmptyError, 2, kEnd, {}));
  EXPECT_EQ(run(digits, "12x"), succeeds<SV>(ConsumedOk, "12", 2, {kDigit}));
  EXPECT_EQ(run(digits, "x"), fails<SV>(EmptyError, 0, tokens("x"), {kDigit}));
}

TEST(Sequence, PendingHintsJoinOnlyAFailureThatConsumedNothing) {
  constexpr auto keywordThenQuote =
      sequence(sequence(addLiteral, spaces, keepFirst), literal(Expected::DoubleQuote), keepFirst);
  // "add" ends at 3, and the run of spaces matches nothing there but leaves its hint. The quote
  // then fails at 3 without consuming, so the hint joins it; the whole is ConsumedError because
  // "add" was consumed.
  EXPECT_EQ(run(keywordThenQuote, "addx"),
            fails<SV>(ConsumedError, 3, tokens("x"), {kQuote, kWhiteSpace}));
  EXPECT_EQ(run(keywordThenQuote, "add  x"),
            fails<SV>(ConsumedError, 5, tokens("x"), {kQuote, kWhiteSpace}));
  // The quote consumes and leaves no hint, so the white space hint is gone; the position 5 counts
  // the quote although the value is "add".
  EXPECT_EQ(run(keywordThenQuote, "add \"y"), succeeds<SV>(ConsumedOk, "add", 5, {}));
  // A literal leaves no hint.
  EXPECT_EQ(run(sequence(addLiteral, literal(Expected::Hash), keepFirst), "addx"),
            fails<SV>(ConsumedError, 3, tokens("x"), {kHash}));
  // Nothing consumed anywhere: the failure stays EmptyError, hints joined.
  EXPECT_EQ(run(sequence(spaces, addLiteral, keepSecond), "x"),
            fails<SV>(EmptyError, 0, tokens("x"), {kAdd, kWhiteSpace}));
  // A failure after consuming takes no pending hints.
  EXPECT_EQ(run(sequence(spaces, hashTag, keepSecond), " #1"),
            fails<SV>(ConsumedError, 2, tokens("1"), {}));
  // The first part failing is the outcome, unchanged.
  EXPECT_EQ(run(sequence(addLiteral, spaces, keepFirst), "x"),
            fails<SV>(EmptyError, 0, tokens("x"), {kAdd}));
}

TEST(Sequence, HintsLiveUntilTheNextStepThatConsumes) {
  constexpr auto spacesThenDigitRun =
      sequence(spaces, byteRun<isDigitByte>(HintSet{Expected::Digit}), keepSecond);
  EXPECT_EQ(run(spacesThenDigitRun, "x"), succeeds<SV>(EmptyOk, "", 0, {kDigit, kWhiteSpace}));
  // The spaces moved to 2 but the digit run took nothing there, so both hints still describe
  // position 2. In the next case the digit is consumed and the white space hint, which belonged to
  // position 1, is dropped.
  EXPECT_EQ(run(spacesThenDigitRun, "  x"), succeeds<SV>(ConsumedOk, "", 2, {kDigit, kWhiteSpace}));
  EXPECT_EQ(run(spacesThenDigitRun, " 1x"), succeeds<SV>(ConsumedOk, "1", 2, {kDigit}));
  EXPECT_EQ(run(sequence(spaces, addLiteral, keepSecond), " add"),
            succeeds<SV>(ConsumedOk, "add", 4, {}));
}

TEST(Choice, FailuresMergeByOffset) {
  // The two groupings must give equal outcomes, so merging failures may not depend on how
  // alternatives are nested. For "hello world" the three literals find "hel", "hell" and "hello ";
  // the longest wins and the expected sets unite.
  constexpr auto keyword = choice(choice(addLiteral, doneLiteral), searchLiteral);
  constexpr auto regrouped = choice(addLiteral, choice(doneLiteral, searchLiteral));
  struct Case {
    SV line;
    OwnedOutcome<SV> outcome;
  };
  const Case cases[] = {
      {"", fails<SV>(EmptyError, 0, kEnd, {kAdd, kDone, kSearch})},
      {"x", fails<SV>(EmptyError, 0, tokens("x"), {kAdd, kDone, kSearch})},
      {"ad", fails<SV>(EmptyError, 0, tokens("ad"), {kAdd, kDone, kSearch})},
      {"hello world", fails<SV>(EmptyError, 0, tokens("hello "), {kAdd, kDone, kSearch})},
      {"donesearch", succeeds<SV>(ConsumedOk, "done", 4, {})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(keyword, c.line), c.outcome) << c.line;
    EXPECT_EQ(run(regrouped, c.line), c.outcome) << c.line;
  }
  // The later failure lies further on and wins whole.
  EXPECT_EQ(run(choice(letters, hashTag), "#1"), fails<SV>(ConsumedError, 1, tokens("1"), {}));
  EXPECT_EQ(run(choice(addLiteral, hashTag), "#1"), fails<SV>(ConsumedError, 1, tokens("1"), {}));
  EXPECT_EQ(run(choice(hashTag, addLiteral), "#1"), fails<SV>(ConsumedError, 1, tokens("1"), {}));
}

TEST(Choice, SecondRunsOnlyAfterAnEmptyFailure) {
  // A failure after consuming is not retried, though the second would match.
  EXPECT_EQ(run(choice(hashTag, literal(Expected::Hash)), "#1"),
            fails<SV>(ConsumedError, 1, tokens("1"), {}));
  EXPECT_EQ(run(choice(addLiteral, letters), "xyz"), succeeds<SV>(ConsumedOk, "xyz", 3, {}));
  EXPECT_EQ(run(choice(spaces, addLiteral), "add"), succeeds<SV>(EmptyOk, "", 0, {kWhiteSpace}));
  // An empty success takes the first failure's expectations when it lies here.
  EXPECT_EQ(run(choice(addLiteral, spaces), "x"),
            succeeds<SV>(EmptyOk, "", 0, {kAdd, kWhiteSpace}));
  // The failure lies at 1 and the success at 0, so the "#" it expected is not taken over as a
  // hint.
  EXPECT_EQ(run(choice(failsAhead, spaces), "xy"), succeeds<SV>(EmptyOk, "", 0, {kWhiteSpace}));
}

TEST(Optional, EmptyFailureBecomesAbsentValue) {
  using Maybe = std::optional<SV>;
  constexpr auto maybeTag = optional(hashTag);
  EXPECT_EQ(run(maybeTag, "#ab"), succeeds<Maybe>(ConsumedOk, "ab", 3, {}));
  EXPECT_EQ(run(maybeTag, "x"), succeeds<Maybe>(EmptyOk, std::nullopt, 0, {kHash}));
  EXPECT_EQ(run(maybeTag, "#1"), fails<Maybe>(ConsumedError, 1, tokens("1"), {}));
  // An empty match is a present, empty value, not an absent one.
  EXPECT_EQ(run(optional(spaces), "x"), succeeds<Maybe>(EmptyOk, "", 0, {kWhiteSpace}));
  EXPECT_EQ(run(optional(failsAhead), "xy"), succeeds<Maybe>(EmptyOk, std::nullopt, 0, {}));
}

TEST(Many, StopsAtAnEmptyFailureAndFailsAtAConsumingOne) {
  std::vector<std::string> seen;
  const auto collect = [&seen](SV value) { seen.emplace_back(value); };
  // collect runs as items succeed and is not undone by a later failure: "#a #" fails at 4 with "a"
  // already seen.
  const auto tags = many(sequence(hashTag, spaces, keepFirst), collect);
  struct Case {
    SV line;
    OwnedOutcome<std::size_t> outcome;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"", succeeds<std::size_t>(EmptyOk, 0, 0, {kHash}), {}},
      {"x#a", succeeds<std::size_t>(EmptyOk, 0, 0, {kHash}), {}},
      {"#a #b x", succeeds<std::size_t>(ConsumedOk, 2, 6, {kHash, kWhiteSpace}), {"a", "b"}},
      {"#a#a", succeeds<std::size_t>(ConsumedOk, 2, 4, {kHash, kWhiteSpace}), {"a", "a"}},
      {"#1", fails<std::size_t>(ConsumedError, 1, tokens("1"), {}), {}},
      {"#a #", fails<std::size_t>(ConsumedError, 4, kEnd, {}), {"a"}},
  };
  for (const Case& c : cases) {
    // The cases share this vector through the reference in collect, so it must be emptied before
    // the run.
    seen.clear();
    EXPECT_EQ(run(tags, c.line), c.outcome) << c.line;
    EXPECT_EQ(seen, c.seen) << c.line;
  }
}

TEST(Many, HintsAreThoseOfTheLastItemAndOfTheFailureWhereItStopped) {
  const auto bytes = many(hintedByte, [](SV) {});
  // After "a" the hint is digit and after "b" integer; only the latter remains, joined by the "#"
  // that the attempt at position 2 expected.
  EXPECT_EQ(run(bytes, "ab"), succeeds<std::size_t>(ConsumedOk, 2, 2, {kHash, kInteger}));
  EXPECT_EQ(run(bytes, "ba"), succeeds<std::size_t>(ConsumedOk, 2, 2, {kHash, kDigit}));
  EXPECT_EQ(run(many(failsAhead, [](SV) {}), "xy"), succeeds<std::size_t>(EmptyOk, 0, 0, {}));
}

TEST(Label, ReplacesWhatAnEmptyFailureExpected) {
  // With two arguments label wraps a piece; the one-argument form from the test support builds an
  // expected item.
  constexpr auto integer = label(Expected::Integer, sequence(spaces, digits, keepSecond));
  EXPECT_EQ(run(integer, "x"), fails<SV>(EmptyError, 0, tokens("x"), {kInteger}));
  EXPECT_EQ(run(integer, ""), fails<SV>(EmptyError, 0, kEnd, {kInteger}));
  EXPECT_EQ(run(integer, "12"), succeeds<SV>(ConsumedOk, "12", 2, {kDigit}));
  EXPECT_EQ(run(integer, " x"), fails<SV>(ConsumedError, 1, tokens("x"), {kDigit, kWhiteSpace}));
  // Hints pending before the labelled piece are added after the label.
  EXPECT_EQ(run(sequence(addLiteral, sequence(spaces, label(Expected::Integer, digits), keepSecond),
                         keepSecond),
                "addx"),
            fails<SV>(ConsumedError, 3, tokens("x"), {kInteger, kWhiteSpace}));
  // An empty success that left hints leaves the label instead; one that left none, none.
  EXPECT_EQ(run(label(Expected::Integer, spaces), "x"), succeeds<SV>(EmptyOk, "", 0, {kInteger}));
  EXPECT_EQ(run(label(Expected::Integer, byteRun<isDigitByte>()), "x"),
            succeeds<SV>(EmptyOk, "", 0, {}));
}

TEST(Failure, FoundSlicesAndTheirOwningRecords) {
  const SV line = "ab\xC3";
  // Five bytes are asked for from position 1 but only two remain, so the length is cut to 2; at
  // position 3, the end, there are no bytes and the item is the end of input.
  EXPECT_EQ(failureAt(line, 1, 5, {}), (Failure{1, FoundItem::Bytes, 2, {}}));
  EXPECT_EQ(failureAt(line, 3, 5, {}), (Failure{3, FoundItem::EndOfInput, 0, {}}));
  EXPECT_EQ(toTrivialError(line, Failure{1, FoundItem::Bytes, 2, HintSet{Expected::Hash}}),
            (TrivialError{1, tokens("b\xC3"), {kHash}}));
  EXPECT_EQ(toTrivialError(line, Failure{3, FoundItem::EndOfInput, 0, {}}),
            (TrivialError{3, kEnd, {}}));
  EXPECT_EQ(toTrivialError(line, Failure{2, FoundItem::Nothing, 0, {}}),
            (TrivialError{2, std::nullopt, {}}));
}

TEST(Failure, MergeAgreesWithTheOwningMerge) {
  const SV line = "done x";
  const HintSet hashSet{Expected::Hash};
  const HintSet addSet{Expected::Add};
  // Offsets 0 and 6 occur more than once to exercise ties. Both byte slices at 0 start at the same
  // place in the line, so "don" is a prefix of "done" and the longer slice is also the greater
  // owning item.
  const Failure failures[] = {
      {0, FoundItem::Bytes, 3, addSet},      {0, FoundItem::Bytes, 4, hashSet},
      {0, FoundItem::Nothing, 0, hashSet},   {5, FoundItem::Bytes, 1, {}},
      {6, FoundItem::EndOfInput, 0, addSet}, {6, FoundItem::Nothing, 0, hashSet},
  };
  for (const Failure& later : failures) {
    for (const Failure& earlier : failures) {
      EXPECT_EQ(toTrivialError(line, mergeFailures(later, earlier)),
                mergeErrors(toTrivialError(line, later), toTrivialError(line, earlier)))
          << later.offset << " " << earlier.offset;
    }
  }
}

}  // namespace
}  // namespace taskary
