// The query loop's shortcut for its commonest line, an add query: read
// straight off the bytes instead of through the grammar.

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Query.h"

namespace taskary {

/// The add query that `line` holds, when the grammar accepts the line as
/// one; the views point into `line` and into `tags`, which is cleared and
/// refilled, and they are exactly the grammar's. Nothing for every other
/// line: those the grammar rejects, and the done and search queries, are
/// left to it, and `tags` may then hold anything. Reads no byte outside
/// `line`.
std::optional<AddView> scanAddLine(std::string_view line, std::vector<std::string_view>& tags);

/// As scanAddLine, but the tags are appended to `tags` rather than put in
/// its place, and the view's tags are those appended; for a caller that
/// keeps the tags of many lines in one list. After nothing, `tags` may
/// hold more than before.
std::optional<AddView> scanAddLineOnto(std::string_view line,
                                       std::vector<std::string_view>& tags);

}  // namespace taskary
