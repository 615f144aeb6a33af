/*
 * Builds the items of a parse failure, merges two failures into one and renders them as text. The
 * constructors refuse empty strings, and the rendering leans on that: it splits each string into a
 * first element and a tail.
 */
#include "ParseError.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "TextForm.h"

namespace taskary {

Tokens::Tokens(std::string bytes) : bytes_(std::move(bytes)) {
  if (bytes_.empty()) throw std::invalid_argument("Tokens: the byte sequence is empty");
}

Label::Label(std::string text) : text_(std::move(text)) {
  if (text_.empty()) throw std::invalid_argument("Label: the text is empty");
}

TrivialError mergeErrors(const TrivialError& later, const TrivialError& earlier) {
  // Offsets 3 and 5 give the failure at 5 unchanged; what was expected at 3 is dropped.
  if (later.offset != earlier.offset) return later.offset > earlier.offset ? later : earlier;
  // On equal offsets the later failure is the base, and its unexpected item gives way only to a
  // strictly larger one, such as Tokens to EndOfInput.
  TrivialError merged{later.offset, later.unexpected, later.expected};
  // An absent item loses to any present one.
  if (earlier.unexpected && (!merged.unexpected || *merged.unexpected < *earlier.unexpected))
    merged.unexpected = earlier.unexpected;
  merged.expected.insert(earlier.expected.begin(), earlier.expected.end());
  return merged;
}

namespace {

// Both Tokens and Label print as a non-empty list: Tokens of byte values,
// Label of characters (whose tail then prints as a string literal).
NonEmpty<std::uint8_t> byteList(const std::string& bytes) {
  // The cast keeps bytes above 127 from turning negative where char is signed: 0xC3 becomes 195.
  NonEmpty<std::uint8_t> list{static_cast<std::uint8_t>(bytes.front()), {}};
  // With empty bytes this subtraction would wrap around to a huge size.
  list.tail.reserve(bytes.size() - 1);
  for (std::size_t i = 1; i < bytes.size(); ++i)
    list.tail.push_back(static_cast<std::uint8_t>(bytes[i]));
  return list;
}

NonEmpty<char> charList(const std::string& text) {
  return {text.front(), std::vector<char>(text.begin() + 1, text.end())};
}

}  // namespace

void appendTextForm(std::string& out, const ErrorItem& item, int precedence) {
  if (const auto* tokens = std::get_if<Tokens>(&item)) {
    ConstructorForm(out, precedence, "Tokens").field(byteList(tokens->bytes())).end();
  } else if (const auto* label = std::get_if<Label>(&item)) {
    ConstructorForm(out, precedence, "Label").field(charList(label->text())).end();
  } else {
    ConstructorForm(out, precedence, "EndOfInput").end();
  }
}

void appendTextForm(std::string& out, const TrivialError& error, int precedence) {
  ConstructorForm(out, precedence, "TrivialError")
      .field(error.offset)
      .field(error.unexpected)
      .field(error.expected)
      .end();
}

}  // namespace taskary
