// Helpers shared by the tests of the query-line parser: running a piece in
// owning form, spelling expected items and outcomes briefly, and printing
// them readably when an expectation fails.

#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ParseError.h"
#include "Parser.h"
#include "Query.h"
#include "TextForm.h"

namespace taskary {

inline void PrintTo(const ErrorItem& item, std::ostream* os) {
  *os << textForm(item);
}

inline void PrintTo(const TrivialError& error, std::ostream* os) {
  *os << textForm(error);
}

inline void PrintTo(const Query& query, std::ostream* os) {
  *os << textForm(query);
}

inline void PrintTo(const Add& query, std::ostream* os) {
  *os << textForm(query);
}

inline void PrintTo(const MakeDone& query, std::ostream* os) {
  *os << textForm(query);
}

inline void PrintTo(const Search& query, std::ostream* os) {
  *os << textForm(query);
}

namespace parse {

inline void PrintTo(OutcomeKind kind, std::ostream* os) {
  constexpr const char* kNames[] = {"ConsumedOk", "EmptyOk", "ConsumedError", "EmptyError"};
  *os << kNames[static_cast<int>(kind)];
}

template <class T>
void PrintTo(const OwnedOutcome<T>& outcome, std::ostream* os) {
  PrintTo(outcome.kind, os);
  *os << " at " << outcome.position << ": ";
  if (const auto* error = std::get_if<TrivialError>(&outcome.result)) {
    PrintTo(*error, os);
  } else {
    *os << ::testing::PrintToString(std::get<0>(outcome.result));
  }
  *os << ", hints " << textForm(outcome.hints);
}

}  // namespace parse

namespace parsetest {

using namespace taskary::parse;

inline ErrorItem tokens(std::string_view bytes) {
  return Tokens(std::string(bytes));
}

inline ErrorItem label(std::string_view text) {
  return Label(std::string(text));
}

inline const ErrorItem kEnd = EndOfInput{};
inline const ErrorItem kQuote = tokens("\"");
inline const ErrorItem kHash = tokens("#");
inline const ErrorItem kWhiteSpace = label("white space");
inline const ErrorItem kDigit = label("digit");
inline const ErrorItem kInteger = label("integer");

/// A copy of `line` in storage of exactly its size, so that the sanitizer
/// build catches any read past its end.
inline std::vector<char> exactCopy(std::string_view line) {
  return {line.begin(), line.end()};
}

/// Runs `piece` on `line` at `position` and returns its outcome in owning form.
template <class Piece>
auto run(const Piece& piece, std::string_view line, std::size_t position = 0) {
  return toOwnedOutcome(line, piece(line, position), [](const auto& value) { return value; });
}

/// The expected owning outcome of a success.
template <class T>
OwnedOutcome<T> succeeds(OutcomeKind kind, T value, std::size_t position,
                         std::set<ErrorItem> hints) {
  return {kind, std::variant<T, TrivialError>(std::in_place_index<0>, std::move(value)), position,
          std::move(hints)};
}

/// The expected owning outcome of a failure.
template <class T>
OwnedOutcome<T> fails(OutcomeKind kind, std::int64_t offset, ErrorItem unexpected,
                      std::set<ErrorItem> expected) {
  return {kind,
          TrivialError{offset, std::move(unexpected), std::move(expected)},
          static_cast<std::size_t>(offset),
          {}};
}

}  // namespace parsetest
}  // namespace taskary
