// The primitive pieces of the query-line grammar: white space, literals,
// keywords, the quoted description, the "#" that starts a tag, and words.
//
// Each is a piece of the combinator layer (Parser.h). Values are views into
// the line; none of these pieces ever fails after consuming, so an enclosing
// choice can always try its next alternative.

#pragma once

#include <string_view>
#include <variant>

#include "ByteClass.h"
#include "Parser.h"

namespace taskary::parse {

/// Skips any white space, possibly none; never fails. Leaves the hint
/// "white space" whether or not it consumed.
inline constexpr auto whiteSpaceParser =
    mapValue(byteRun<isSpaceByte>(HintSet{Expected::WhiteSpace}),
             [](std::string_view) { return std::monostate{}; });

/// Exactly the bytes of the literal `item`, case included; fails without
/// consuming where they do not stand. Its value is the matched bytes.
constexpr auto literalParser(Expected item) {
  return literal(item);
}

/// A literal and the white space after it, with no boundary required after
/// the literal. Leaves the hint "white space"; fails as the literal does.
constexpr auto keywordParser(Expected keyword) {
  return sequence(literalParser(keyword), whiteSpaceParser, keepNeither);
}

/// The opening double quote and the description bytes after it, possibly
/// none; fails without consuming where no double quote stands. Its value is
/// the bytes between the quotes, untouched: a backslash escapes nothing.
inline constexpr auto descriptionParser =
    sequence(literalParser(Expected::DoubleQuote), byteRun<isDescriptionByte>(), keepSecond);

/// The double quote that closes a description, and the white space after it.
inline constexpr auto closingQuoteParser = keywordParser(Expected::DoubleQuote);

/// The "#" that starts a tag.
inline constexpr auto hashParser = literalParser(Expected::Hash);

/// One or more letter bytes; fails without consuming, expecting nothing,
/// where no letter stands.
inline constexpr auto wordParser = nonEmptyByteRun<isLetterByte>();

}  // namespace taskary::parse
