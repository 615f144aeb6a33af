// Decoding the count line by the character encoding of the process locale.
//
// Only the count line is ever decoded; query lines stay raw bytes. ASCII
// and UTF-8 are decoded here; a locale with any other encoding is read as
// ASCII.

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace taskary {

enum class TextEncoding { kAscii, kUtf8 };

/// The encoding of the character type of the locale that LC_ALL, else
/// LC_CTYPE, else LANG names, as the C library resolves it. ASCII when
/// none is set or the locale is not installed.
TextEncoding localeEncoding();

/// The characters of `bytes`, or nothing when some byte sequence is not
/// valid in `encoding`: for ASCII every byte from 80 on, for UTF-8 every
/// ill-formed sequence (overlong forms, surrogates, values past 10FFFF,
/// stray or missing continuation bytes).
std::optional<std::u32string> decodeText(std::string_view bytes, TextEncoding encoding);

}  // namespace taskary
