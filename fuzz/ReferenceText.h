// The message of a query line that does not parse, written out from its
// description rather than from the library's text-form machinery, so that
// the harnesses can hold the library's message to it byte for byte.

#pragma once

#include <string>
#include <string_view>

#include "ParseError.h"

namespace taskary::fuzz {

/// The two fixed lines that end the message of a line that does not
/// parse, each after a line feed.
inline constexpr std::string_view kCallStackLines =
    "\nCallStack (from HasCallStack):\n"
    "  error, called at src/Runner:37:9 in taskary-0.1.0.0-Qm3rVx8TbN2wKc5LpY7dHs:Runner";

/// The string literal of `bytes`: in double quotes, each byte escaped as
/// the character of the same code.
std::string referenceLiteral(std::string_view bytes);

/// The three lines of the message for `error` on `line`, without the
/// program-name prefix and without a final line feed.
std::string referenceFailureText(std::string_view line, const TrivialError& error);

/// Whether every byte lies in 20 to 7E.
bool isPrintableAscii(std::string_view text);

}  // namespace taskary::fuzz
