#include "AnswerWriter.h"

namespace taskary {

AnswerWriter::AnswerWriter(ByteSink& sink, bool lineBuffered, std::size_t blockSize)
    : sink_(sink), lineBuffered_(lineBuffered), blockSize_(blockSize) {
  buffer_.reserve(blockSize_ + blockSize_ / 4);
}

void AnswerWriter::endAnswer() {
  buffer_ += '\n';
  if (lineBuffered_ || buffer_.size() >= blockSize_) flush();
}

void AnswerWriter::flush() {
  if (buffer_.empty()) return;
  // Emptied whether or not the write succeeds; a long answer's room is
  // given back rather than kept for the rest of the run.
  struct Empty {
    AnswerWriter& writer;
    ~Empty() {
      writer.buffer_.clear();
      if (writer.buffer_.capacity() > 4 * writer.blockSize_) {
        std::string().swap(writer.buffer_);
        writer.buffer_.reserve(writer.blockSize_ + writer.blockSize_ / 4);
      }
    }
  } empty{*this};
  sink_.write(buffer_);
}

}  // namespace taskary
