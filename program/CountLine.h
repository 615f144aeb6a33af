// The query count on the first input line.
//
// The whole line must read as one integer: optional white space, any number
// of opening parentheses, an optional minus sign, a decimal, "0x"
// hexadecimal or "0o" octal number, the matching closing parentheses, and
// optional white space; white space may also follow each opening
// parenthesis and the minus sign, and precede each closing one.

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace taskary {

/// Whether `c` is white space in the count line.
bool isCountSpace(char32_t c) noexcept;

/// The count that `text` reads as, or nothing when it is not a number. A
/// value outside the signed 64-bit range is clamped to its nearer end, so
/// that a huge count never wraps round into a small or negative one.
std::optional<std::int64_t> readCount(std::u32string_view text) noexcept;

}  // namespace taskary
