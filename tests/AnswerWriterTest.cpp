/*
 * Checks how answers travel from an AnswerWriter to its output, here a StringSink in memory. Tests
 * append bytes and end the answer, which adds a line feed, then compare what the sink received
 * and, where buffering matters, in how many writes. A block-buffered writer may still hold the
 * last bytes, so those tests flush before the final comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>

#include "AnswerWriter.h"
#include "MemoryStream.h"

namespace taskary {
namespace {

void answer(AnswerWriter& writer, std::string_view bytes) {
  writer.append(bytes);
  writer.endAnswer();
}

TEST(AnswerWriter, BlockBufferedWritesOnlyFullBlocksUntilFlushed) {
  StringSink sink;
  AnswerWriter writer(sink, false, 8);
  answer(writer, "0");
  answer(writer, "1");
  EXPECT_EQ(sink.writes(), 0u);
  // The two answers before take 4 bytes with their line feeds, so "done" fills the block of 8
  // exactly and it goes out; the line feed after "done" waits for the flush.
  answer(writer, "done");
  EXPECT_EQ(sink.written(), "0\n1\ndone");
  EXPECT_EQ(sink.writes(), 1u);
  answer(writer, "2");
  writer.flush();
  // With nothing buffered a second flush makes no write, so the count stays at 2.
  writer.flush();
  EXPECT_EQ(sink.written(), "0\n1\ndone\n2\n");
  EXPECT_EQ(sink.writes(), 2u);
}

TEST(AnswerWriter, LineBufferedWritesEachAnswer) {
  StringSink sink;
  AnswerWriter writer(sink, true);
  answer(writer, "0");
  EXPECT_EQ(sink.written(), "0\n");
  answer(writer, "1 item(s) found\n0 \"a\"");
  EXPECT_EQ(sink.written(), "0\n1 item(s) found\n0 \"a\"\n");
  EXPECT_EQ(sink.writes(), 2u);
}

TEST(AnswerWriter, AnswersLongerThanTheBufferStreamOut) {
  StringSink sink;
  AnswerWriter writer(sink, false, 4);
  const std::string longAnswer(1000, 'x');
  answer(writer, "0");
  answer(writer, longAnswer);
  answer(writer, "1");
  writer.flush();
  EXPECT_EQ(sink.written(), "0\n" + longAnswer + "\n1\n");
}

TEST(AnswerWriter, AFailedWriteIsNeverRepeated) {
  // The sink takes 3 bytes and then fails with ENOSPC. The second flush must neither throw nor
  // send the bytes again, or output could appear twice.
  StringSink sink(3, ENOSPC);
  AnswerWriter writer(sink, false, 1024);
  answer(writer, "12345");
  EXPECT_THROW(writer.flush(), WriteFailure);
  EXPECT_NO_THROW(writer.flush());
  EXPECT_EQ(sink.written(), "123");
  EXPECT_EQ(sink.writes(), 1u);
}

// Pieces rendered at once come out in order, after what the answer held
// before them: short ones through the buffer, long ones as they stand,
// and a piece that grows past its first room whole.
TEST(AnswerWriter, RenderedPiecesComeOutInOrder) {
  StringSink sink;
  AnswerWriter writer(sink, false, 64);
  auto piece = [](std::size_t i) {
    return std::string(i % 3 == 0 ? 5000 : 7, static_cast<char>('a' + i % 26));
  };
  writer.append("head");
  writer.appendRendered(23, [&piece](std::size_t i, AnswerPiece& into) {
    const std::string bytes = piece(i);
    into.append(std::string_view(bytes).substr(0, 3));
    // Three bytes are already appended, so this room is 3 larger than needed; wrote() takes the
    // end of what was really filled, not the end of the room.
    const std::span<char> room = into.room(bytes.size());
    std::copy(bytes.begin() + 3, bytes.end(), room.begin());
    into.wrote(room.data() + bytes.size() - 3);
  });
  writer.endAnswer();
  writer.flush();
  std::string expected = "head";
  for (std::size_t i = 0; i < 23; ++i) expected += piece(i);
  EXPECT_EQ(sink.written(), expected + "\n");
}

TEST(AnswerWriter, ARenderThatThrowsStopsTheAnswer) {
  StringSink sink;
  AnswerWriter writer(sink, false);
  EXPECT_THROW(writer.appendRendered(9,
                                     [](std::size_t i, AnswerPiece& into) {
                                       if (i == 5) throw std::bad_alloc();
                                       into.append("x");
                                     }),
               std::bad_alloc);
}

}  // namespace
}  // namespace taskary
