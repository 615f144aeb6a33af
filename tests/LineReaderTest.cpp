/*
 * Checks that a LineReader cuts its input into the same lines however the bytes arrive. Lines are
 * taken singly with nextLine or in groups with appendLines, from sources in memory that can limit
 * the size of a read or end in a failure. Further tests use a real file and a pipe to see when the
 * unread rest can be mapped, and that reading goes on properly after mapRest, whether or not it
 * gave a mapping.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "LineReader.h"
#include "FdStream.h"
#include "MappedInput.h"
#include "MemoryStream.h"
#include "TempFile.h"

namespace taskary {
namespace {

using namespace std::string_literals;

// Copies each line into a string of its own, so the result doesn't depend on the reader's buffer.
std::vector<std::string> allLines(LineReader& reader) {
  std::vector<std::string> lines;
  while (const auto line = reader.nextLine()) lines.emplace_back(*line);
  return lines;
}

// The lines as appendLines hands them out, `most` at a time at most.
std::vector<std::string> linesInGroups(LineReader& reader, std::size_t most) {
  std::vector<char> bytes;
  // Each span is an offset into bytes and a size, not a pointer, so it stays valid when the vector
  // grows and moves; the strings are built only after the last group.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  while (true) {
    const std::size_t before = spans.size();
    const std::size_t taken = reader.appendLines(most, bytes, spans);
    EXPECT_LE(taken, most);
    EXPECT_EQ(spans.size(), before + taken);
    // Taking no lines is the sign of the end; a group smaller than asked for is not.
    if (taken == 0) break;
  }
  std::vector<std::string> lines;
  for (const auto& [at, size] : spans) lines.emplace_back(bytes.data() + at, size);
  return lines;
}

TEST(LineReader, CutsLinesAtLineFeedsOnly) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;
  };
  // A line feed ends a line rather than separating two, so "a\n" is one line, and a last line
  // without one still counts. Carriage returns stay in the line, and the s suffix keeps the NUL
  // byte, which would otherwise end the literal.
  const std::vector<Case> cases = {
      {"", {}},
      {"\n", {""}},
      {"\n\n", {"", ""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"done 0\r\n", {"done 0\r"}},
      {"nul\0byte\n\xFF\x80\n"s, {"nul\0byte"s, "\xFF\x80"}},
      {"a\rb\x0B"
       "c\n",
       {"a\rb\x0B"
        "c"}},
  };
  // Every split of the input across reads and every buffer size must cut
  // the same lines.
  for (const Case& c : cases) {
    for (std::size_t chunk : {1, 2, 3, 1000}) {
      for (std::size_t block : {1, 2, 5, 4096}) {
        StringSource source(c.input, chunk);
        LineReader reader(source, block);
        EXPECT_EQ(allLines(reader), c.lines) << "chunk " << chunk << " block " << block;
        for (std::size_t most : {1, 2, 1000}) {
          // The first reader has used up its source, so each grouping starts on a fresh one.
          StringSource again(c.input, chunk);
          LineReader groups(again, block);
          EXPECT_EQ(linesInGroups(groups, most), c.lines)
              << "chunk " << chunk << " block " << block << " most " << most;
        }
      }
    }
  }
}

TEST(LineReader, LinesLongerThanTheBufferArriveWhole) {
  const std::string longLine(100000, 'x');
  // The long line comes once with a line feed and once ended by the input, and both must outgrow a
  // buffer of 16 bytes, fed by reads of 777.
  const std::string input = "short\n" + longLine + "\n" + longLine;
  StringSource source(input, 777);
  LineReader reader(source, 16);
  EXPECT_EQ(allLines(reader), (std::vector<std::string>{"short", longLine, longLine}));
  StringSource again(input, 777);
  LineReader groups(again, 16);
  EXPECT_EQ(linesInGroups(groups, 5), (std::vector<std::string>{"short", longLine, longLine}));
}

TEST(LineReader, ReadsNoFurtherThanItNeedsToAfterTheEnd) {
  StringSource source("a\n");
  LineReader reader(source);
  EXPECT_EQ(reader.nextLine(), "a");
  EXPECT_EQ(reader.nextLine(), std::nullopt);
  // Asking again after the end must give the same answer, not a failure or an empty line.
  EXPECT_EQ(reader.nextLine(), std::nullopt);
}

TEST(LineReader, PassesReadFailuresOn) {
  StringSource source("one\ntw", 100, EIO);
  LineReader reader(source);
  EXPECT_EQ(reader.nextLine(), "one");
  // The unfinished "tw" must not be handed out as a last line, since the input failed rather than
  // ended. Catching by hand lets the test look at the error number too.
  try {
    reader.nextLine();
    FAIL() << "no failure";
  } catch (const ReadFailure& failure) {
    EXPECT_EQ(failure.errorNumber, EIO);
  }
}

// The bytes after those read are mapped, the first of them buffered but not
// read; reading goes on where it is asked to.
TEST(LineReader, MapsTheRestOfAFileAndGoesOnWhereAsked) {
  const TempFile file("first\nsecond\nthird");
  FdSource source(file.fd());
  LineReader reader(source, 4);
  EXPECT_EQ(reader.nextLine(), "first");
  const std::shared_ptr<const MappedInput> mapped = reader.mapRest();
  ASSERT_TRUE(mapped);
  EXPECT_EQ(mapped->bytes(), "second\nthird");
  // The offset counts from the start of the mapped bytes, not of the file: "second\n" takes 7, so
  // reading goes on at "third".
  reader.resumeAt(7);
  EXPECT_EQ(reader.nextLine(), "third");
  EXPECT_EQ(reader.nextLine(), std::nullopt);
}

// Bytes in memory, a pipe and a file read to its end have nothing to map,
// and reading them goes on as before.
TEST(LineReader, MapsOnlyWhatAFileHasLeft) {
  StringSource memory("a\nb\n");
  LineReader fromMemory(memory);
  EXPECT_EQ(fromMemory.nextLine(), "a");
  EXPECT_FALSE(fromMemory.mapRest());
  EXPECT_EQ(fromMemory.nextLine(), "b");

  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // Four bytes fit in the pipe, so the write doesn't wait for a reader. Closing this end
  // afterwards lets a read past them find the end of input instead of blocking.
  ASSERT_EQ(::write(pipeEnds[1], "a\nb\n", 4), 4);
  ::close(pipeEnds[1]);
  FdSource pipe(pipeEnds[0]);
  LineReader fromPipe(pipe);
  EXPECT_EQ(fromPipe.nextLine(), "a");
  EXPECT_FALSE(fromPipe.mapRest());
  EXPECT_EQ(fromPipe.nextLine(), "b");
  ::close(pipeEnds[0]);

  const TempFile file("a\n");
  FdSource fileSource(file.fd());
  LineReader fromFile(fileSource);
  EXPECT_EQ(fromFile.nextLine(), "a");
  // A file can be mapped, but here its two bytes are already read, so nothing is left to map.
  EXPECT_FALSE(fromFile.mapRest());
  EXPECT_EQ(fromFile.nextLine(), std::nullopt);
}

}  // namespace
}  // namespace taskary
