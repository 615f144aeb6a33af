/*
 * Reads one query line in a single pass and returns the query, or the failure at the byte where
 * reading stopped. referenceParse picks a query function by keyword and hands it the Scanner,
 * whose position is the state they share. On a mismatch the query functions throw Failed, which
 * referenceParse catches and returns as a plain value. Text after a complete query is left unread.
 */
#include "ReferenceParser.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ReferenceBytes.h"

namespace taskary::fuzz {

namespace {

// Any failure that lies past the keywords: it names the byte found there,
// or the end of the line.
struct Failed {
  TrivialError error;
};

class Scanner {
 public:
  explicit Scanner(std::string_view line) : line_(line) {}

  bool atEnd() const { return at_ == line_.size(); }
  // Must not be called at the end of the line; callers test atEnd() first.
  unsigned char peek() const { return static_cast<unsigned char>(line_[at_]); }

  // Compares from the start of the line and sets an absolute position, so it only works before
  // anything is consumed. A miss leaves the position alone for the next keyword.
  bool startsWith(std::string_view keyword) {
    if (!line_.starts_with(keyword)) return false;
    at_ = keyword.size();
    return true;
  }

  template <class Class>
  std::string_view run(Class inClass) {
    const std::size_t start = at_;
    while (!atEnd() && inClass(peek())) ++at_;
    return line_.substr(start, at_ - start);
  }

  void skipSpace() { run(isSpace); }
  void skip() { ++at_; }

  [[noreturn]] void fail(std::set<ErrorItem> expected) const {
    TrivialError error{static_cast<std::int64_t>(at_), std::nullopt, std::move(expected)};
    if (atEnd()) {
      error.unexpected = EndOfInput{};
    } else {
      error.unexpected = Tokens(std::string(1, line_[at_]));
    }
    throw Failed{std::move(error)};
  }

  // A "#" stands here: the letters of the tag after it.
  std::string tag() {
    skip();
    const std::string_view letters = run(isLetter);
    // A "#" without a letter fails at the byte after it, with nothing listed as expected.
    if (letters.empty()) fail({});
    skipSpace();
    return std::string(letters);
  }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
};

Query addQuery(Scanner& in) {
  in.skipSpace();
  if (in.atEnd() || in.peek() != '"') in.fail({Tokens("\""), Label("white space")});
  in.skip();
  std::string description(in.run(isDescription));
  if (in.atEnd() || in.peek() != '"') in.fail({Tokens("\"")});
  in.skip();
  in.skipSpace();
  // tag() also takes the white space after the letters, so the loop sees the next "#" directly;
  // "#a#b" gives two tags.
  Add add{Description(std::move(description)), {}};
  while (!in.atEnd() && in.peek() == '#') add.tags.emplace_back(in.tag());
  return add;
}

Query doneQuery(Scanner& in) {
  in.skipSpace();
  const std::string_view digits = in.run(isDigit);
  if (digits.empty()) in.fail({Label("integer"), Label("white space")});
  // Past the greatest index the number stays there.
  std::uint64_t value = 0;
  for (const char digit : digits) {
    const auto d = static_cast<std::uint64_t>(digit - '0');
    // Tests before multiplying, so nothing wraps: from 1844674407370955161 a further 5 just fits,
    // while a 6 sticks at the maximum.
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
      value = std::numeric_limits<std::uint64_t>::max();
      break;
    }
    value = value * 10 + d;
  }
  return MakeDone{Index{value}};
}

Query searchQuery(Scanner& in) {
  in.skipSpace();
  SearchParams params;
  for (;;) {
    if (in.atEnd()) break;
    if (in.peek() == '#') {
      params.spTags.emplace_back(in.tag());
    } else if (isLetter(in.peek())) {
      params.spWords.emplace_back(std::string(in.run(isLetter)));
      in.skipSpace();
    } else {
      break;
    }
  }
  return Search{std::move(params)};
}

}  // namespace

std::variant<Query, TrivialError> referenceParse(std::string_view line) {
  Scanner in(line);
  try {
    // A matching keyword is final: "adding" is read as an add and fails at offset 3.
    if (in.startsWith("add")) return addQuery(in);
    if (in.startsWith("done")) return doneQuery(in);
    if (in.startsWith("search")) return searchQuery(in);
  } catch (Failed& failed) {
    return std::move(failed.error);
  }
  // None of the keywords: the longest of the three tries shows what stood there.
  TrivialError error{0, std::nullopt, {Tokens("add"), Tokens("done"), Tokens("search")}};
  if (line.empty()) {
    error.unexpected = EndOfInput{};
  } else {
    // Six bytes is the length of "search", so "serch x" is reported as "serch ".
    error.unexpected = Tokens(std::string(line.substr(0, std::min<std::size_t>(line.size(), 6))));
  }
  return error;
}

}  // namespace taskary::fuzz
