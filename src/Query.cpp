#include "Query.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "AddLineScan.h"
#include "ByteClass.h"
#include "QueryItems.h"
#include "QueryTokens.h"
#include "TextForm.h"

namespace taskary {

// The grammar is written in the combinator layer's own vocabulary.
using namespace parse;

namespace {

// The number that a run of digits spells. A number beyond the greatest
// index saturates there instead of wrapping round, which would silently
// name some small index that may well exist.
constexpr std::uint64_t digitsValue(std::string_view digits) noexcept {
  constexpr std::uint64_t kGreatest = std::numeric_limits<std::uint64_t>::max();
  constexpr std::uint64_t kLastTen = kGreatest / 10;
  constexpr std::uint64_t kLastDigit = kGreatest % 10;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > kLastTen || (value == kLastTen && digit > kLastDigit)) return kGreatest;
    value = value * 10 + digit;
  }
  return value;
}

// The item number of a done query and the white space after it. The digit
// run is labelled twice: "integer" is what a failure expects, "digit" is
// the hint a success leaves.
constexpr auto indexParser =
    sequence(label(Expected::Integer, nonEmptyByteRun<isDigitByte>(HintSet{Expected::Digit})),
             whiteSpaceParser, [](std::string_view digits, std::monostate) {
               return QueryView(MakeDone{Index{digitsValue(digits)}});
             });

constexpr auto doneQueryParser = sequence(keywordParser(Expected::Done), indexParser, keepSecond);

constexpr auto searchQueryParser = sequence(
    keywordParser(Expected::Search), searchItemListParser,
    [](std::monostate, SearchParams params) { return QueryView(Search{std::move(params)}); });

// The value's tags are the whole of `tags`, which must be empty when the
// piece runs.
auto addQueryParser(std::vector<std::string_view>& tags) {
  return sequence(keywordParser(Expected::Add), descriptionAndTagsParser(tags),
                  [&tags](std::monostate, std::string_view description) {
                    return QueryView(AddView{description, tags});
                  });
}

// The three alternatives in this order, each from the start of the line.
auto queryViewParser(std::vector<std::string_view>& tags) {
  return choice(choice(addQueryParser(tags), doneQueryParser), searchQueryParser);
}

// Every piece of the grammar is inlined into this one function, so that no
// piece costs a call and every literal is compared as a constant.
[[gnu::flatten]] Outcome<QueryView> runQueryGrammar(std::string_view line,
                                                    std::vector<std::string_view>& tags) {
  return queryViewParser(tags)(line, 0);
}

}  // namespace

std::variant<QueryView, TrivialError> parseQueryView(std::string_view line,
                                                     std::vector<std::string_view>& tagScratch) {
  // Most lines of a run are add queries; the scan reads one for a fraction
  // of the grammar's cost, and leaves every other line to the grammar. (The
  // result is built in place: from a QueryView temporary, GCC warns of
  // uninitialised Search fields in the sanitizer build.)
  if (const std::optional<AddView> add = scanAddLine(line, tagScratch))
    return std::variant<QueryView, TrivialError>(std::in_place_index<0>, *add);
  tagScratch.clear();
  Outcome<QueryView> outcome = runQueryGrammar(line, tagScratch);
  if (succeeded(outcome.kind)) return std::move(outcome.value);
  return toTrivialError(line, outcome.failure);
}

parse::OwnedOutcome<Query> queryParser(std::string_view line) {
  std::vector<std::string_view> tags;
  const Outcome<QueryView> outcome = runQueryGrammar(line, tags);
  return toOwnedOutcome(line, outcome, toQuery);
}

Query toQuery(const QueryView& view) {
  if (const auto* add = std::get_if<AddView>(&view)) {
    Add owned{Description(std::string(add->description)), {}};
    owned.tags.reserve(add->tags.size());
    for (const std::string_view tag : add->tags) owned.tags.emplace_back(std::string(tag));
    return owned;
  }
  if (const auto* done = std::get_if<MakeDone>(&view)) return *done;
  return std::get<Search>(view);
}

void appendTextForm(std::string& out, const Add& query, int precedence) {
  ConstructorForm(out, precedence, "Add").field(query.description).field(query.tags).end();
}

void appendTextForm(std::string& out, const MakeDone& query, int precedence) {
  ConstructorForm(out, precedence, "MakeDone").field(query.index).end();
}

void appendTextForm(std::string& out, const Search& query, int precedence) {
  ConstructorForm(out, precedence, "Search").field(query.params).end();
}

void appendTextForm(std::string& out, const Query& query, int precedence) {
  std::visit(
      [&out, precedence](const auto& alternative) { appendTextForm(out, alternative, precedence); },
      query);
}

}  // namespace taskary
