/*
 * Chooses between UTF-8 and ASCII from the user's locale and decodes bytes into code points.
 * decodeText goes through the input sequence by sequence and gives up on the first malformed one,
 * so a caller gets the whole text or nothing.
 */
#include "TextDecoding.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace taskary {

namespace {

bool isUtf8Codeset(const char* codeset) {
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

bool isContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Decodes one well-formed UTF-8 sequence at `at`, or fails.
std::optional<char32_t> decodeUtf8(std::string_view bytes, std::size_t& at) {
  // `at` must lie inside `bytes`; it moves past the sequence only on success.
  const auto lead = static_cast<unsigned char>(bytes[at]);
  std::size_t length;
  char32_t value;
  char32_t least;  // the least value that needs this many bytes
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    // Continuation bytes cannot lead, 0xC0 and 0xC1 could only begin overlong forms, and 0xF5
    // upwards would exceed 0x10FFFF.
    return std::nullopt;
  }
  if (bytes.size() - at < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[at + i]);
    if (!isContinuation(next)) return std::nullopt;
    // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // Rejects overlong forms (E0 80 80), surrogates (ED A0 80) and values past the end (F4 90 80
  // 80).
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::nullopt;
  at += length;
  return value;
}

}  // namespace

TextEncoding localeEncoding() {
  // A locale object of our own leaves the process locale untouched.
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  // The environment may name a locale that is not installed.
  if (locale == static_cast<locale_t>(nullptr)) return TextEncoding::kAscii;
  // The codeset name belongs to the locale object, so it is compared before that is freed.
  const bool utf8 = isUtf8Codeset(nl_langinfo_l(CODESET, locale));
  freelocale(locale);
  return utf8 ? TextEncoding::kUtf8 : TextEncoding::kAscii;
}

std::optional<std::u32string> decodeText(std::string_view bytes, TextEncoding encoding) {
  std::u32string text;
  // Each byte yields at most one code point, so the text never has to grow.
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    if (encoding == TextEncoding::kAscii) {
      const auto b = static_cast<unsigned char>(bytes[at++]);
      if (b >= 0x80) return std::nullopt;
      text += static_cast<char32_t>(b);
    } else {
      const std::optional<char32_t> c = decodeUtf8(bytes, at);
      if (!c) return std::nullopt;
      text += *c;
    }
  }
  return text;
}

}  // namespace taskary
