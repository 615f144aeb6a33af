// How the application ends when its streams fail or the user interrupts it.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "Subprocess.h"

namespace taskary::e2e {
namespace {

// Enough answers to fill any output buffer several times over.
std::string manyAdds(int count) {
  std::string input = std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) input += "add \"a longer description to fill the buffer\" #tag\n";
  return input;
}

void expectQuietSuccess(const RunResult& result) {
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
}

TEST(Process, InterruptWhileWaitingForInputFlushesAndEndsBySigint) {
  RunningChild child(RunOptions{});
  child.feed("3\nadd \"a\"\nadd \"b\"\n");
  child.awaitIdle();
  child.sendSignal(SIGINT);
  const RunResult result = child.finish();
  EXPECT_TRUE(result.signaled);
  EXPECT_EQ(result.signal, SIGINT);
  EXPECT_EQ(result.out, "0\n1\n");
  EXPECT_EQ(result.err, "");
}

TEST(Process, InterruptWhileWaitingForTheCount) {
  RunningChild child(RunOptions{});
  child.awaitIdle();
  child.sendSignal(SIGINT);
  const RunResult result = child.finish();
  EXPECT_TRUE(result.signaled);
  EXPECT_EQ(result.signal, SIGINT);
  EXPECT_EQ(result.out, "");
}

// With standard input a file the lines are read ahead on a thread of their
// own, which must stop with the run whatever ends it.
TEST(Process, AReaderThatLeavesEndsTheRunQuietly) {
  for (const Stream input : {Stream::kPipe, Stream::kFile}) {
    for (long keep : {0L, 2L, 100000L}) {
      SCOPED_TRACE(keep);
      const RunResult result = run(
          RunOptions{.input = manyAdds(200000), .standardInput = input, .closeOutputAfter = keep});
      expectQuietSuccess(result);
      EXPECT_FALSE(result.signaled);
    }
  }
}

TEST(Process, AReaderThatLeavesBeforeTheFinalFlush) {
  const RunResult result = run(RunOptions{.input = "1\ndone 0\n", .closeOutputAfter = 0});
  expectQuietSuccess(result);
}

// Answers that cannot be written are a failure, also when they only go
// out at the final flush.
TEST(Process, AFullDeviceIsReported) {
  const std::string message =
      "application: <stdout>: hPutBuf: resource exhausted (No space left on device)\n";
  for (const Stream from : {Stream::kPipe, Stream::kFile}) {
    for (const std::string& input : {std::string("1\ndone 0\n"), manyAdds(100000)}) {
      const RunResult result = run(
          RunOptions{.input = input, .standardInput = from, .standardOutput = Stream::kDevFull});
      EXPECT_EQ(result.err, message);
      EXPECT_EQ(result.exitCode, 1);
    }
  }
}

TEST(Process, AFullDeviceAfterAFatalErrorKeepsThatError) {
  const RunResult result =
      run(RunOptions{.input = "2\ndone 0\n", .standardOutput = Stream::kDevFull});
  EXPECT_EQ(result.err, "application: <stdin>: Data.ByteString.hGetLine: end of file\n");
  EXPECT_EQ(result.exitCode, 1);
}

TEST(Process, ClosedOrUnreadableStreams) {
  struct StreamCase {
    RunOptions options;
    std::string err;
  };
  const StreamCase cases[] = {
      {{.input = "1\ndone 0\n", .standardOutput = Stream::kClosed},
       "application: <stdout>: hPutBuf: invalid argument (Bad file descriptor)\n"},
      {{.standardInput = Stream::kClosed},
       "application: <stdin>: hGetLine: invalid argument (Bad file descriptor)\n"},
      {{.standardInput = Stream::kDirectory},
       "application: <stdin>: hGetLine: inappropriate type (Is a directory)\n"},
  };
  for (const StreamCase& c : cases) {
    const RunResult result = run(c.options);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exitCode, 1);
  }
}

}  // namespace
}  // namespace taskary::e2e
