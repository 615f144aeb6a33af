// One run of the program, from the count line to the exit status, over
// streams that the caller provides: the process's standard streams in the
// program, memory in tests.

#pragma once

#include <string_view>

#include "AnswerWriter.h"
#include "ByteStream.h"
#include "LineReader.h"
#include "TextDecoding.h"

namespace taskary {

/// Reads the count line, decodes it by `encoding` and answers that many
/// query lines on an empty store. Returns the exit status: 0 after the last
/// answer, 1 after a failure, whose message it has written to `errors` as
/// `programName`, ": ", the message and a line feed. A reader of `output`
/// that goes away ends the run quietly with 0. Throws Interrupted, after
/// flushing `output`, when the user interrupts the run.
int runProgram(std::string_view programName, TextEncoding encoding, LineReader& input,
               AnswerWriter& output, ByteSink& errors);

/// The name under which the program was invoked, after its last "/";
/// empty when there is none.
std::string_view programName(int argc, const char* const* argv) noexcept;

}  // namespace taskary
