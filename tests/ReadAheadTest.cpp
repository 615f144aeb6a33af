#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "FatalError.h"
#include "MemoryStream.h"
#include "Runner.h"
#include "Todo.h"

namespace taskary {
namespace {

struct LoopRun {
  std::string out;
  std::string failure;
};

LoopRun runLoop(bool readAhead, std::string_view input, std::int64_t count, std::size_t chunk,
                int readFailure, std::size_t outputRoom) {
  // Reads that can wait are read line by line.
  StringSource source(input, chunk, readFailure, !readAhead);
  LineReader reader(source, 1000);
  StringSink sink(outputRoom, ENOSPC);
  AnswerWriter writer(sink, false, 512);
  TaskaryM store;
  LoopRun run;
  try {
    runNQueries(store, count, reader, writer);
    writer.flush();
  } catch (const FatalError& error) {
    run.failure = error.what();
  } catch (const WriteFailure& failure) {
    run.failure = "write failure " + std::to_string(failure.errorNumber);
  }
  run.out = sink.written();
  return run;
}

// Adds with tags, dones of items there and not there, and a search now and
// then, so that answers depend on every line before them.
std::vector<std::string> someLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    if (i % 997 == 0) {
      lines.push_back("search ta" + std::string(i % 2 ? " #o" : ""));
    } else if (i % 5 == 0) {
      lines.push_back("done " + std::to_string(i % 7 == 0 ? i : i / 3));
    } else {
      lines.push_back("add \"task " + std::to_string(i) + "\"" + (i % 3 ? " #one #two" : ""));
    }
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";
  return bytes;
}

// The loop answers alike whether it reads ahead or line by line, whatever
// ends the run: its lines, a line that does not parse, the end of the
// input, a failed read or a failed write.
TEST(ReadAhead, AnswersAsReadingLineByLineDoes) {
  std::vector<std::string> lines = someLines(20000);
  std::vector<std::string> failing = lines;
  failing[9000] = "nope";
  std::vector<std::string> longLine = lines;
  longLine[5000] = "add \"" + std::string(600000, 'x') + "\" #long";
  struct Case {
    std::string name;
    std::string input;
    std::int64_t count;
    bool fails = true;
    int readFailure = 0;
    std::size_t outputRoom = std::string::npos;
  };
  const std::vector<Case> cases = {
      {"every line", joined(lines), 20000, false},
      {"fewer than there are", joined(lines), 12345, false},
      {"a line that does not parse", joined(failing), 20000},
      {"input that ends early", joined(lines), 20005},
      {"a last line without a line feed", joined(lines) + "add \"end\"", 20001, false},
      {"a read that fails", joined(lines), 20005, true, EIO},
      {"a line longer than many reads", joined(longLine), 20000, false},
      {"output that cannot all be written", joined(lines), 20000, true, 0, 50000},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{7}, std::size_t{1} << 16}) {
      SCOPED_TRACE(c.name + ", reads of " + std::to_string(chunk));
      const LoopRun ahead = runLoop(true, c.input, c.count, chunk, c.readFailure, c.outputRoom);
      const LoopRun each = runLoop(false, c.input, c.count, chunk, c.readFailure, c.outputRoom);
      EXPECT_EQ(ahead.failure, each.failure);
      EXPECT_EQ(!ahead.failure.empty(), c.fails) << ahead.failure;
      EXPECT_EQ(ahead.out.size(), each.out.size());
      EXPECT_TRUE(ahead.out == each.out);
    }
  }
}

TEST(ReadAhead, ReadsNoLineBeyondTheCount) {
  const std::string input = "add \"a\"\nadd \"b\"\nrest";
  StringSource source(input);
  LineReader reader(source, 4);
  StringSink sink;
  AnswerWriter writer(sink, false);
  TaskaryM store;
  runNQueries(store, 2, reader, writer);
  writer.flush();
  EXPECT_EQ(sink.written(), "0\n1\n");
  EXPECT_EQ(reader.nextLine(), std::optional<std::string_view>("rest"));
}

}  // namespace
}  // namespace taskary
