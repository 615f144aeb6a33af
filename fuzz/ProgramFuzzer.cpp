// Any standard input, run in memory through the whole program and held to
// the reference run: the exact answers, the exact message, the exit status.
//
// The first three bytes set up the run rather than feed it, so that the
// fuzzer also varies how the input arrives and where the streams fail:
//
//   byte 0: bits 0-4 the read size (0: all at once), bit 5 a line-buffered
//           output, bits 6-7 the fault: none, the reader leaves (EPIPE),
//           the device is full (ENOSPC), the input fails where it ends (EIO)
//   byte 1: bits 0-2 the log of the line reader's block size, bit 3 reads
//           that may wait (so the loop reads line by line, not ahead),
//           bits 4-7 the log of the answer writer's block size
//   byte 2: bit 0 a UTF-8 locale, bits 1-7 how many output bytes get
//           through before an output fault

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "Program.h"
#include "ReferenceRun.h"
#include "ReferenceText.h"

namespace {

constexpr std::string_view kProgramName = "fuzz";

enum class Fault { kNone, kReaderLeaves, kDeviceFull, kReadFails };

// Nothing after a normal end; after a failure one message under the
// program's name: a line, or the parse failure's line and its two fixed lines.
void checkMessageShape(int status, std::string_view errors) {
  using taskary::fuzz::require;
  if (status == 0) {
    require(errors.empty(), "a normal end writes no message");
    return;
  }
  require(errors.starts_with(std::string(kProgramName) + ": "), "the message names the program");
  if (errors.ends_with(std::string(taskary::fuzz::kCallStackLines) + '\n'))
    errors.remove_suffix(taskary::fuzz::kCallStackLines.size());
  require(errors.find('\n') == errors.size() - 1,
          "the message is one line apart from the fixed ones");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taskary;
  using namespace taskary::fuzz;
  if (size < 3) return 0;
  const std::size_t readSize = data[0] & 0x1F;
  const bool lineBuffered = (data[0] & 0x20) != 0;
  const auto fault = static_cast<Fault>(data[0] >> 6);
  const std::size_t readerBlock = std::size_t{1} << (data[1] & 0x07);
  const bool readsCanWait = (data[1] & 0x08) != 0;
  const std::size_t writerBlock = std::size_t{1} << (data[1] >> 4);
  const TextEncoding encoding = (data[2] & 1) != 0 ? TextEncoding::kUtf8 : TextEncoding::kAscii;
  const std::size_t passed = data[2] >> 1;
  const std::string_view input(reinterpret_cast<const char*>(data) + 3, size - 3);

  const bool outputFault = fault == Fault::kReaderLeaves || fault == Fault::kDeviceFull;
  StringSource source(input, readSize == 0 ? std::numeric_limits<std::size_t>::max() : readSize,
                      fault == Fault::kReadFails ? EIO : 0, readsCanWait);
  StringSink output(outputFault ? passed : std::numeric_limits<std::size_t>::max(),
                    fault == Fault::kReaderLeaves ? EPIPE : ENOSPC);
  StringSink errors;
  LineReader reader(source, readerBlock);
  AnswerWriter writer(output, lineBuffered, writerBlock);
  const int status = runProgram(kProgramName, encoding, reader, writer, errors);

  const RunOutcome expected =
      referenceRun(kProgramName, input, encoding, fault == Fault::kReadFails);
  require(status == 0 || status == 1, "the status is 0 or 1");
  checkMessageShape(status, errors.written());
  if (!outputFault || expected.out.size() <= passed) {
    require(output.written() == expected.out, "the answers are the reference's");
    require(errors.written() == expected.err, "the message is the reference's");
    require(status == expected.status, "the status is the reference's");
    return 0;
  }

  // The output failed: every answer up to there got through, and the run
  // ended either by that failure or, had it only shown at the final
  // flush, as it would have ended anyway.
  require(output.written() == expected.out.substr(0, passed), "the answers before the fault");
  const bool endedAsExpected =
      expected.status == 1 && status == 1 && errors.written() == expected.err;
  if (fault == Fault::kReaderLeaves) {
    require((status == 0 && errors.written().empty()) || endedAsExpected,
            "a reader that leaves ends the run quietly");
  } else {
    const std::string full = std::string(kProgramName) +
                             ": <stdout>: hPutBuf: resource exhausted (No space left on device)\n";
    require((status == 1 && errors.written() == full) || endedAsExpected,
            "a full device is reported");
  }
  return 0;
}
