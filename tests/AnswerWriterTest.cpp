#include <gtest/gtest.h>

#include <cerrno>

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
  answer(writer, "done");
  EXPECT_EQ(sink.written(), "0\n1\ndone");
  EXPECT_EQ(sink.writes(), 1u);
  answer(writer, "2");
  writer.flush();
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
  StringSink sink(3, ENOSPC);
  AnswerWriter writer(sink, false, 1024);
  answer(writer, "12345");
  EXPECT_THROW(writer.flush(), WriteFailure);
  EXPECT_NO_THROW(writer.flush());
  EXPECT_EQ(sink.written(), "123");
  EXPECT_EQ(sink.writes(), 1u);
}

}  // namespace
}  // namespace taskary
