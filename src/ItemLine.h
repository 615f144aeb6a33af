// The line that stands for one item in the answer to a search:
//
//   a line feed, the index in decimal, a blank and a double quote, the
//   description, a double quote, then a blank, "#" and the tag for each tag.
//
// Bytes are copied as they are: nothing is escaped.

#pragma once

#include <string_view>

#include "Decimal.h"
#include "Types.h"
#include "WriteBytes.h"

namespace taskary {

/// The length of the item line; `tags` is any range of byte-string views.
template <class TagRange>
std::size_t itemLineLength(Index index, std::string_view description, const TagRange& tags) {
  std::size_t length = 1 + decimalLength(index.getIndex()) + 2 + description.size() + 1;
  for (std::string_view tag : tags) length += 2 + tag.size();
  return length;
}

/// Writes the item line at `out`, which has room for itemLineLength bytes,
/// and returns the end of what it wrote.
template <class TagRange>
char* writeItemLine(char* out, Index index, std::string_view description, const TagRange& tags) {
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
