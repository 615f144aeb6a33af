/*
 * Runs the whole program against in-memory streams and checks its exit status, output and error
 * text, with read and write failures injected as errno values. runInMemory wires the source,
 * reader, writer and sinks together and returns an Outcome for the test to compare.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "MemoryStream.h"
#include "Program.h"

namespace taskary {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

Outcome runInMemory(std::string_view input, int readFailure = 0,
                    std::size_t outputRoom = std::string::npos, int writeFailure = 0,
                    std::size_t block = AnswerWriter::kDefaultBlockSize) {
  StringSource source(input, 7, readFailure);
  StringSink sink(outputRoom, writeFailure), errors;
  LineReader reader(source, 5);
  AnswerWriter writer(sink, false, block);
  const int status = runProgram("prog", TextEncoding::kAscii, reader, writer, errors);
  // The writer is still alive here, so sink.written() holds only what was flushed during
  // runProgram, not what a destructor might add.
  return {status, sink.written(), errors.written()};
}

TEST(Program, ReadFailuresNameTheOperationThatFailed) {
  const Outcome count = runInMemory("", EIO);
  EXPECT_EQ(count.status, 1);
  EXPECT_EQ(count.err, "prog: <stdin>: hGetLine: hardware fault (Input/output error)\n");

  // The count and the first query are read before the failure, so the message names the loop's
  // read and the first answer still comes out.
  const Outcome loop = runInMemory("2\ndone 0\n", EISDIR);
  EXPECT_EQ(loop.status, 1);
  EXPECT_EQ(loop.out, "done\n");
  EXPECT_EQ(loop.err,
            "prog: <stdin>: Data.ByteString.hGetLine: inappropriate type (Is a directory)\n");
}

TEST(Program, AGoneReaderEndsTheRunQuietlyWhenever) {
  // During the run (tiny blocks), and at the final flush.
  for (std::size_t block : {std::size_t{1}, AnswerWriter::kDefaultBlockSize}) {
    // Five bytes hold exactly the first "done" and its newline; the second answer meets the
    // failure.
    const Outcome outcome = runInMemory("3\ndone 0\ndone 1\ndone 2\n", 0, 5, EPIPE, block);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "done\n");
    EXPECT_EQ(outcome.err, "");
  }
}

TEST(Program, OtherWriteFailuresAreReportedWhenever) {
  for (std::size_t block : {std::size_t{1}, AnswerWriter::kDefaultBlockSize}) {
    // Three bytes cannot hold even the first answer.
    const Outcome outcome = runInMemory("2\ndone 0\ndone 1\n", 0, 3, ENOSPC, block);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "prog: <stdout>: hPutBuf: resource exhausted (No space left on device)\n");
  }
}

TEST(Program, AnswersComeBeforeTheMessage) {
  const Outcome outcome = runInMemory("3\nadd \"a\"\nsearch\nnope\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "0\n1 item(s) found\n0 \"a\"\n");
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(outcome.err.rfind("prog: ParseErrorBundle {bundleErrors = TrivialError 0 ", 0), 0u);
}

TEST(Program, NameIsTheLastPathComponent) {
  const char* const full[] = {"/usr/bin/application", nullptr};
  const char* const bare[] = {"application", nullptr};
  const char* const none[] = {nullptr};
  EXPECT_EQ(programName(1, full), "application");
  EXPECT_EQ(programName(1, bare), "application");
  // An argument count of zero gives an empty name.
  EXPECT_EQ(programName(0, none), "");
}

}  // namespace
}  // namespace taskary
