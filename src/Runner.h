// The query loop: reads query lines, performs each on the store and writes
// its answer.

#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "AnswerWriter.h"
#include "LineReader.h"
#include "Query.h"
#include "QueryResult.h"
#include "Types.h"

namespace taskary {

/// The next line of standard input `input`. Throws FatalError naming
/// `operation` when the input has ended or the read fails.
std::string_view readInputLine(LineReader& input, std::string_view operation);

/// The next lines of standard input, at most `most`, as LineReader's
/// appendLines gives them, and failing as readInputLine does.
std::size_t readInputLines(LineReader& input, std::string_view operation, std::size_t most,
                           std::vector<char>& bytes,
                           std::vector<std::pair<std::size_t, std::size_t>>& lines);

/// Runs the one store operation that `query` asks for and wraps what it
/// returned. Cannot fail; an index that no item has is still passed on.
QueryResult performQuery(MonadTaskary& store, const QueryView& query);
/// The same for an owning query.
QueryResult performQuery(MonadTaskary& store, const Query& query);

/// Answers `count` query lines, none when it is zero or negative: each
/// line is read from `input`, parsed, performed on `store`, and its answer
/// and a line feed go to `output`. Throws FatalError when the input ends
/// or fails before the last line, or when a line does not parse; the
/// answers before it have been handed to `output`. Lets what `output`
/// throws pass. Input whose reads never wait is read ahead on a thread of
/// its own (ReadAhead.h), with the same answers and failures.
void runNQueries(MonadTaskary& store, std::int64_t count, LineReader& input, AnswerWriter& output);

}  // namespace taskary
