#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "FatalError.h"
#include "FdStream.h"
#include "MemoryStream.h"
#include "TempFile.h"
#include "ReadAhead.h"
#include "Runner.h"
#include "Todo.h"

namespace taskary {
namespace {

struct LoopRun {
  std::string out;
  std::string failure;
};

// Runs the loop, then lists the items that match "ta", which every add of
// someLines makes, after the input has gone; `open(source)` makes the
// input and returns its end.
template <class Open>
LoopRun runLoopOn(Open open, std::int64_t count, std::size_t outputRoom) {
  StringSink sink(outputRoom, ENOSPC);
  AnswerWriter writer(sink, false, 512);
  TaskaryM store;
  LoopRun run;
  try {
    open([&](LineReader& reader) { runNQueries(store, count, reader, writer); });
    emitBytestring(writer, QueryResult(Found{store.search(SearchParams{{SearchWord("ta")}, {}})}));
    writer.endAnswer();
    writer.flush();
  } catch (const FatalError& error) {
    run.failure = error.what();
    // As the program does: the answers before the failure go out.
    try {
      writer.flush();
    } catch (const WriteFailure&) {
    }
  } catch (const WriteFailure& failure) {
    run.failure = "write failure " + std::to_string(failure.errorNumber);
  } catch (const Interrupted&) {
    run.failure = "interrupted";
  }
  run.out = sink.written();
  return run;
}

LoopRun runLoop(bool readAhead, std::string_view input, std::int64_t count, std::size_t chunk,
                int readFailure, std::size_t outputRoom) {
  return runLoopOn(
      [&](auto loop) {
        // Reads that can wait are read line by line.
        StringSource source(input, chunk, readFailure, !readAhead);
        LineReader reader(source, 1000);
        loop(reader);
      },
      count, outputRoom);
}

// The loop over a file, whose lines are cut where they stand in memory,
// after a line read first as the count line is.
LoopRun runLoopOnFile(std::string_view input, std::int64_t count, std::size_t outputRoom,
                      int wakeFd = -1) {
  return runLoopOn(
      [&](auto loop) {
        const TempFile file("the count line\n" + std::string(input));
        FdSource source(file.fd(), wakeFd);
        LineReader reader(source, 1000);
        EXPECT_EQ(reader.nextLine(), std::optional<std::string_view>("the count line"));
        loop(reader);
      },
      count, outputRoom);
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

struct Case {
  std::string name;
  std::string input;
  std::int64_t count;
  bool fails = true;
  int readFailure = 0;
  std::size_t outputRoom = std::string::npos;
};

// Runs that end in every way a run can: after its lines, at a line that
// does not parse, at the end of the input, at a failed read or at a failed
// write.
std::vector<Case> endings() {
  std::vector<std::string> lines = someLines(20000);
  std::vector<std::string> failing = lines;
  failing[9000] = "nope";
  std::vector<std::string> longLine = lines;
  longLine[5000] = "add \"" + std::string(600000, 'x') + "\" #long";
  return {
      {"every line", joined(lines), 20000, false},
      {"fewer than there are", joined(lines), 12345, false},
      {"a line that does not parse", joined(failing), 20000},
      {"input that ends early", joined(lines), 20005},
      {"a last line without a line feed", joined(lines) + "add \"end\"", 20001, false},
      {"a read that fails", joined(lines), 20005, true, EIO},
      {"a line longer than many reads", joined(longLine), 20000, false},
      {"output that cannot all be written", joined(lines), 20000, true, 0, 50000},
  };
}

// The loop answers alike whether it reads ahead or line by line, however
// the run ends.
TEST(ReadAhead, AnswersAsReadingLineByLineDoes) {
  for (const Case& c : endings()) {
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

// Lines cut where they stand in a mapped file, and the items kept there,
// answer as lines read one by one do, also once the file is closed.
TEST(ReadAhead, AnswersFromAFileInPlaceAsLineByLine) {
  for (const Case& c : endings()) {
    if (c.readFailure != 0) continue;
    SCOPED_TRACE(c.name);
    const LoopRun inPlace = runLoopOnFile(c.input, c.count, c.outputRoom);
    const LoopRun each = runLoop(false, c.input, c.count, 1 << 16, 0, c.outputRoom);
    EXPECT_EQ(inPlace.failure, each.failure);
    EXPECT_EQ(!inPlace.failure.empty(), c.fails) << inPlace.failure;
    EXPECT_EQ(inPlace.out.size(), each.out.size());
    EXPECT_TRUE(inPlace.out == each.out);
  }
}

// Reading in place calls no read that would notice an interrupt, so it
// asks for one itself.
TEST(ReadAhead, AnInterruptStopsReadingInPlace) {
  int wake[2];
  ASSERT_EQ(::pipe(wake), 0);
  ASSERT_EQ(::write(wake[1], "x", 1), 1);
  const LoopRun run = runLoopOnFile(joined(someLines(100)), 100, std::string::npos, wake[0]);
  ::close(wake[0]);
  ::close(wake[1]);
  EXPECT_EQ(run.failure, "interrupted");
  EXPECT_EQ(run.out, "");
}

// Add lines in and near the one plain form, and lines of every other kind,
// some of which list the items kept: lines cut in place answer as lines
// read one by one do.
TEST(ReadAhead, RandomLinesFromAFileInPlaceAnswerAsLineByLine) {
  const std::vector<std::string> blanks = {" ", " ", " ", " ", "  ", "\t", ""};
  // Bytes the description may hold (0x80 may not).
  const std::string descriptionBytes = "abcXYZ ta  09#\\\xe9\xff!";
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i) {
      const std::size_t kind = pick(100);
      if (kind < 3) {
        lines.push_back(pick(2) ? "search" : "search ta #t" + std::string(pick(2) ? "" : "b"));
      } else if (kind < 15) {
        lines.push_back("done " + std::to_string(pick(static_cast<std::size_t>(i) + 3)));
      } else {
        std::string line = "add" + blanks[pick(blanks.size() - 1)] + "\"";
        for (std::size_t n = pick(40); n > 0; --n) line += descriptionBytes[pick(descriptionBytes.size())];
        line += "\"";
        for (std::size_t tags = pick(4); tags > 0; --tags)
          line += blanks[pick(blanks.size())] + "#t" + std::string(pick(5), 'b');
        if (pick(20) == 0) line += blanks[pick(blanks.size())];
        lines.push_back(line);
      }
    }
    const std::string input = joined(lines);
    const LoopRun inPlace = runLoopOnFile(input, 5000, std::string::npos);
    const LoopRun each = runLoop(false, input, 5000, 1 << 16, 0, std::string::npos);
    // Every line parses: the run goes the whole way.
    EXPECT_EQ(each.failure, "");
    EXPECT_EQ(inPlace.failure, each.failure);
    EXPECT_EQ(inPlace.out.size(), each.out.size());
    EXPECT_TRUE(inPlace.out == each.out);
  }
}

// Many more batches than are ever in flight at once, which are read on
// several threads: they come back in input order.
TEST(ReadAhead, ManyBatchesAnswerInInputOrder) {
  const std::string input = joined(someLines(120000));
  const LoopRun each = runLoop(false, input, 120000, 1 << 16, 0, std::string::npos);
  EXPECT_EQ(each.failure, "");
  const LoopRun inPlace = runLoopOnFile(input, 120000, std::string::npos);
  EXPECT_EQ(inPlace.failure, "");
  EXPECT_TRUE(inPlace.out == each.out);
  const LoopRun ahead = runLoop(true, input, 120000, 1 << 16, 0, std::string::npos);
  EXPECT_EQ(ahead.failure, "");
  EXPECT_TRUE(ahead.out == each.out);
}

// Every line, its kind and its query, as the batches bring them.
std::string describeBatches(ReadAhead& ahead) {
  std::string out;
  while (std::optional<ReadAhead::Batch> batch = ahead.next()) {
    for (const ReadAhead::Line& line : batch->lines()) {
      out += std::to_string(static_cast<int>(line.kind())) + " " + std::string(line.text());
      if (line.kind() == ReadAhead::Line::Kind::kAdd ||
          line.kind() == ReadAhead::Line::Kind::kHeldAdd) {
        out += " | " + std::string(line.description());
        for (const std::string_view tag : batch->tags(line)) out += " # " + std::string(tag);
      } else if (line.kind() == ReadAhead::Line::Kind::kDone) {
        out += " | " + std::to_string(line.doneIndex().getIndex());
      }
      out += "\n";
    }
    ahead.recycle(std::move(*batch));
  }
  return out;
}

// Batches come back alike whether the reading thread classifies them
// itself, as on a machine of few processors, or threads of their own do.
TEST(ReadAhead, ClassifiesAlikeWithOrWithoutThreadsOfItsOwn) {
  const std::string input = joined(someLines(30000));
  auto fromFile = [&](std::size_t classifiers) {
    const TempFile file(input);
    FdSource source(file.fd());
    LineReader reader(source, 1000);
    return describeBatches(*ReadAhead::start(reader, 30000, classifiers));
  };
  auto fromMemory = [&](std::size_t classifiers) {
    StringSource source(input, 1 << 16, 0, false);
    LineReader reader(source, 1000);
    return describeBatches(*ReadAhead::start(reader, 30000, classifiers));
  };
  const std::string alone = fromFile(0);
  EXPECT_EQ(std::count(alone.begin(), alone.end(), '\n'), 30000);
  EXPECT_NE(alone.find("\n2 add"), std::string::npos);  // kept as they stand
  EXPECT_TRUE(fromFile(2) == alone);
  const std::string inMemory = fromMemory(0);
  // Bytes read into a batch do not stay put: none of their lines is held.
  EXPECT_EQ(inMemory.find("\n2 add"), std::string::npos);
  EXPECT_TRUE(fromMemory(2) == inMemory);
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

  // Nor when the lines are cut in place from a file.
  const std::string lines = joined(someLines(3000));
  const TempFile file(lines + "rest\n" + std::string(100, '.'));
  FdSource fileSource(file.fd());
  LineReader fileReader(fileSource);
  StringSink fileSink;
  AnswerWriter fileWriter(fileSink, false);
  TaskaryM fileStore;
  runNQueries(fileStore, 3000, fileReader, fileWriter);
  EXPECT_EQ(fileReader.nextLine(), std::optional<std::string_view>("rest"));
}

}  // namespace
}  // namespace taskary
