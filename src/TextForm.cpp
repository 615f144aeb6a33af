#include "TextForm.h"

#include <array>

#include "Decimal.h"

namespace taskary {

namespace {

// The escapes of the control characters 00 to 1F, after the backslash.
constexpr std::array<std::string_view, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",   "t",   "n",
    "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

constexpr bool isAsciiDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// Appends one character of a literal whose delimiter is `quote`; that
// delimiter and the backslash are escaped, the other quote stands as is.
void appendLiteralChar(std::string& out, unsigned char c, char quote) {
  if (c == static_cast<unsigned char>(quote) || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c >= 0x20 && c <= 0x7E) {
    out += static_cast<char>(c);
  } else if (c == 0x7F) {
    out += "\\DEL";
  } else if (c >= 0x80) {
    out += '\\';
    appendDecimal(out, c);
  } else {
    out += '\\';
    out += kControlNames[c];
  }
}

// Whether `next` would be read as part of the escape of `c` without an
// empty escape between them: digits after a decimal escape, "H" after \SO.
bool needsEmptyEscape(unsigned char c, unsigned char next) {
  return (c >= 0x80 && isAsciiDigit(next)) || (c == 0x0E && next == 'H');
}

}  // namespace

void appendTextForm(std::string& out, std::string_view chars, int /*precedence*/) {
  out += '"';
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto c = static_cast<unsigned char>(chars[i]);
    appendLiteralChar(out, c, '"');
    if (i + 1 < chars.size() && needsEmptyEscape(c, static_cast<unsigned char>(chars[i + 1])))
      out += "\\&";
  }
  out += '"';
}

void appendTextForm(std::string& out, char c, int /*precedence*/) {
  out += '\'';
  appendLiteralChar(out, static_cast<unsigned char>(c), '\'');
  out += '\'';
}

void appendTextForm(std::string& out, std::uint64_t n, int /*precedence*/) {
  appendDecimal(out, n);
}

void appendTextForm(std::string& out, std::int64_t n, int precedence) {
  if (n >= 0) {
    appendDecimal(out, static_cast<std::uint64_t>(n));
    return;
  }
  // A negative number reads like an application of the minus operator.
  const bool parenthesised = precedence > 6;
  if (parenthesised) out += '(';
  out += '-';
  // Negate in unsigned arithmetic so that the least value has a magnitude.
  appendDecimal(out, ~static_cast<std::uint64_t>(n) + 1);
  if (parenthesised) out += ')';
}

void appendTextForm(std::string& out, std::uint8_t byte, int precedence) {
  appendTextForm(out, static_cast<std::int64_t>(byte), precedence);
}

}  // namespace taskary
