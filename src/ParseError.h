// The record of a query line that does not parse: the offset at which it
// stopped making sense, what stood there, and what would have been accepted
// there instead.
//
// These are owning values, built only once a line has failed; the parser
// itself works on a compact form of the same record (Parser.h). Their text
// form is what the user sees when a run ends on a bad line.

#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace taskary {

/// Bytes found in the line, or a literal that was expected there.
class Tokens {
 public:
  /// Holds `bytes`; throws std::invalid_argument when they are empty.
  explicit Tokens(std::string bytes);

  const std::string& bytes() const noexcept { return bytes_; }

  // Bytewise, each byte unsigned; a proper prefix comes first.
  friend bool operator==(const Tokens&, const Tokens&) = default;
  friend std::strong_ordering operator<=>(const Tokens&, const Tokens&) = default;

 private:
  std::string bytes_;
};

/// A named class of input, such as "white space".
class Label {
 public:
  /// Holds `text`; throws std::invalid_argument when it is empty.
  explicit Label(std::string text);

  const std::string& text() const noexcept { return text_; }

  friend bool operator==(const Label&, const Label&) = default;
  friend std::strong_ordering operator<=>(const Label&, const Label&) = default;

 private:
  std::string text_;
};

/// The end of the query line.
struct EndOfInput {
  friend bool operator==(EndOfInput, EndOfInput) = default;
  friend std::strong_ordering operator<=>(EndOfInput, EndOfInput) = default;
};

/// One thing found at a position or expected there. The alternatives are
/// ordered as declared, so every Tokens item comes before every Label and
/// every Label before EndOfInput; within one alternative the content decides.
using ErrorItem = std::variant<Tokens, Label, EndOfInput>;

/// The failure of a parse.
struct TrivialError {
  /// The 0-based byte offset in the line at which the parse failed.
  std::int64_t offset = 0;
  /// What was found at that offset.
  std::optional<ErrorItem> unexpected;
  /// What would have been accepted at that offset.
  std::set<ErrorItem> expected;

  friend bool operator==(const TrivialError&, const TrivialError&) = default;
};

/// Combines the failure of a later alternative with that of an earlier one
/// tried at the same place: the one with the larger offset wins whole; at
/// equal offsets the larger unexpected item is kept and the expected sets
/// are united. Never fails.
TrivialError mergeErrors(const TrivialError& later, const TrivialError& earlier);

/// "Tokens (97 :| [100,100])", "Label ('w' :| \"hite space\")" or "EndOfInput".
void appendTextForm(std::string& out, const ErrorItem& item, int precedence);
/// "TrivialError", the offset, the optional unexpected item and the expected set.
void appendTextForm(std::string& out, const TrivialError& error, int precedence);

}  // namespace taskary
