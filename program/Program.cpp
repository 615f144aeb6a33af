/*
 * Runs the program from the count line to the exit status. runProgram reads the count, has
 * runNQueries answer that many queries, then flushes, and maps each kind of exception to a status
 * or passes it on. Answers may still sit in `output` when something fails, so each path must
 * settle whether to flush them first.
 */
#include "Program.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "CountLine.h"
#include "FatalError.h"
#include "IoErrorText.h"
#include "Runner.h"
#include "Todo.h"

namespace taskary {

namespace {

constexpr std::string_view kCountUndecodable =
    "<stdin>: hGetLine: invalid argument (invalid byte sequence)";
constexpr std::string_view kCountNotANumber = "Prelude.read: no parse";

// Undecodable bytes and text that is no number are separate failures with their own messages, so
// decoding must come first.
std::int64_t readCountLine(LineReader& input, TextEncoding encoding) {
  const std::string_view line = readInputLine(input, "hGetLine");
  const std::optional<std::u32string> text = decodeText(line, encoding);
  if (!text) throw FatalError(std::string(kCountUndecodable));
  const std::optional<std::int64_t> count = readCount(*text);
  if (!count) throw FatalError(std::string(kCountNotANumber));
  return *count;
}

// Flushes what can be flushed; a failure here changes nothing.
void flushQuietly(AnswerWriter& output) noexcept {
  try {
    output.flush();
  } catch (...) {
  }
}

int reportFatal(std::string_view programName, std::string_view message, AnswerWriter& output,
                ByteSink& errors) {
  // The answers before the failure come first, then the message.
  flushQuietly(output);
  std::string line;
  // Room for ": " and the line feed, so that the message is put together whole and handed over in
  // one write.
  line.reserve(programName.size() + 2 + message.size() + 1);
  line += programName;
  line += ": ";
  line += message;
  line += '\n';
  try {
    errors.write(line);
  } catch (...) {
  }
  // Holds even when the message itself could not be written.
  return 1;
}

std::string writeFailureText(int error) {
  return ioErrorText("<stdout>", "hPutBuf", error);
}

}  // namespace

int runProgram(std::string_view programName, TextEncoding encoding, LineReader& input,
               AnswerWriter& output, ByteSink& errors) {
  try {
    const std::int64_t count = readCountLine(input, encoding);
    runTaskary([&](TaskaryM& store) { runNQueries(store, count, input, output); });
  } catch (const FatalError& error) {
    return reportFatal(programName, error.what(), output, errors);
  } catch (const WriteFailure& failure) {
    // Nobody reads the answers any more, so there is neither a message nor another flush.
    if (failure.errorNumber == EPIPE) return 0;
    return reportFatal(programName, writeFailureText(failure.errorNumber), output, errors);
  } catch (const Interrupted&) {
    // Must come before the rethrow: the caller ends the process by the signal, and buffered
    // answers would be lost.
    flushQuietly(output);
    throw;
  }
  try {
    // Without this, answers still buffered would go unwritten and a late write error unnoticed. An
    // Interrupted thrown here passes straight to the caller.
    output.flush();
  } catch (const WriteFailure& failure) {
    // A reader that has gone by the end misses nothing it asked for; any
    // other failure loses answers and must not pass for success.
    if (failure.errorNumber == EPIPE) return 0;
    return reportFatal(programName, writeFailureText(failure.errorNumber), output, errors);
  }
  return 0;
}

std::string_view programName(int argc, const char* const* argv) noexcept {
  if (argc < 1 || argv == nullptr || argv[0] == nullptr) return {};
  // "/usr/bin/application" gives "application". The result points into argv[0] and copies nothing.
  const std::string_view invoked(argv[0]);
  const std::size_t slash = invoked.rfind('/');
  return slash == std::string_view::npos ? invoked : invoked.substr(slash + 1);
}

}  // namespace taskary
