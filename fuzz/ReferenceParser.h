// A second, deliberately plain reading of the query-line grammar: one
// hand-written pass that yields the query, or the failure record of the
// one place where the line stops making sense. The harnesses hold the
// library's parser to it.

#pragma once

#include <string_view>
#include <variant>

#include "ParseError.h"
#include "Query.h"

namespace taskary::fuzz {

std::variant<Query, TrivialError> referenceParse(std::string_view line);

}  // namespace taskary::fuzz
