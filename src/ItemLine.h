// The line that stands for one item in the answer to a search:
//
//   a line feed, the index in decimal, a blank and a double quote, the
//   description, a double quote, then a blank, "#" and the tag for each tag.
//
// Bytes are copied as they are: nothing is escaped.

#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "Decimal.h"
#include "Types.h"
#include "WriteBytes.h"

namespace taskary {

/// The length of an item line whose index has `digits` digits; `tagBytes`
/// is the sum of the tags' lengths.
constexpr std::size_t itemLineLength(std::size_t digits, std::size_t description,
                                     std::size_t tagCount, std::size_t tagBytes) noexcept {
  return 1 + digits + 2 + description + 1 + 2 * tagCount + tagBytes;
}

/// Writes the item line at `out`, which has room for it, and returns the
/// end of what it wrote.
inline char* writeItemLine(char* out, Index index, std::string_view description,
                           std::span<const std::string_view> tags) noexcept {
  *out++ = '\n';
  out = writeDecimal(out, index.getIndex());
  *out++ = ' ';
  *out++ = '"';
  out = writeBytes(out, description);
  *out++ = '"';
  for (std::string_view tag : tags) {
    *out++ = ' ';
    *out++ = '#';
    out = writeBytes(out, tag);
  }
  return out;
}

}  // namespace taskary
