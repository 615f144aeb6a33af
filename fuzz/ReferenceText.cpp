/*
 * Builds the failure message by plain concatenation. referenceFailureText lays out the record,
 * calls item() for the unexpected and expected entries, and uses referenceLiteral to quote the
 * line. Spacing, parentheses and escapes all count, since the result is compared byte for byte.
 */
#include "ReferenceText.h"

#include <array>
#include <variant>

#include "FuzzCheck.h"

namespace taskary::fuzz {

namespace {

// Indexed by byte value, so the order matters: entry 7 is "a", entry 14 "SO".
constexpr std::array<std::string_view, 32> kControlEscapes = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",   "t",   "n",
    "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// `asField` wraps an entry that has arguments in parentheses, as needed inside "Just"; EndOfInput
// has none and stays bare.
std::string item(const ErrorItem& found, bool asField) {
  std::string text;
  if (std::holds_alternative<EndOfInput>(found)) return "EndOfInput";
  if (const auto* tokens = std::get_if<Tokens>(&found)) {
    const std::string& bytes = tokens->bytes();
    // The first byte stands apart from the list: "add" gives Tokens (97 :| [100,100]), and a
    // single quote mark gives Tokens (34 :| []).
    text = "Tokens (" + std::to_string(static_cast<unsigned char>(bytes[0])) + " :| [";
    for (std::size_t i = 1; i < bytes.size(); ++i) {
      if (i > 1) text += ',';
      text += std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    text += "])";
  } else {
    // The grammar's labels are plain lower-case words, so the first
    // character needs no escape.
    const std::string& label = std::get<Label>(found).text();
    require(label[0] >= 'a' && label[0] <= 'z', "a label starts with a letter");
    // "white space" becomes Label ('w' :| "hite space").
    text = "Label ('" + label.substr(0, 1) + "' :| " + referenceLiteral(label.substr(1)) + ")";
  }
  return asField ? "(" + text + ")" : text;
}

}  // namespace

std::string referenceLiteral(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // After the last byte the closing quote stands in, which triggers neither separator below.
    const char next = i + 1 < bytes.size() ? bytes[i + 1] : '"';
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else if (b == 0x7F) {
      out += "\\DEL";
    } else if (b >= 0x80) {
      out += '\\' + std::to_string(b);
      // Keeps a following digit out of the number: 0xE9 then "1" gives \233\&1, not \2331.
      if (next >= '0' && next <= '9') out += "\\&";
    } else {
      out += '\\';
      out += kControlEscapes[b];
      // Without the separator, \SO before "H" would read as \SOH, which is byte 1.
      if (b == 0x0E && next == 'H') out += "\\&";
    }
  }
  return out + '"';
}

std::string referenceFailureText(std::string_view line, const TrivialError& error) {
  require(error.offset >= 0, "a failure's offset is not negative");
  // For an unknown keyword "foo" the unexpected part reads (Just (Tokens (102 :| [111,111]))).
  std::string text =
      "ParseErrorBundle {bundleErrors = TrivialError " + std::to_string(error.offset) + ' ' +
      (error.unexpected ? "(Just " + item(*error.unexpected, true) + ")" : "Nothing") +
      " (fromList [";
  bool first = true;
  for (const ErrorItem& expected : error.expected) {
    if (!first) text += ',';
    first = false;
    text += item(expected, false);
  }
  text +=
      "]) :| [], bundlePosState = PosState {pstateInput = " + referenceLiteral(line) +
      ", pstateOffset = 0, pstateSourcePos = SourcePos {sourceName = \"-\", sourceLine = Pos 1, "
      "sourceColumn = Pos 1}, pstateTabWidth = Pos 8, pstateLinePrefix = \"\"}}";
  return text + std::string(kCallStackLines);
}

bool isPrintableAscii(std::string_view text) {
  for (const char c : text) {
    // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7E).
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace taskary::fuzz
