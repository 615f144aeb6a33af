#include "AnswerWriter.h"

#include <algorithm>

#include "WriteBytes.h"

namespace taskary {

AnswerWriter::AnswerWriter(ByteSink& sink, bool lineBuffered, std::size_t blockSize)
    : sink_(sink),
      lineBuffered_(lineBuffered),
      capacity_(std::max<std::size_t>(blockSize, 1)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

void AnswerWriter::copyIn(std::string_view bytes) noexcept {
  writeBytes(buffer_.get() + size_, bytes);
  size_ += bytes.size();
}

void AnswerWriter::appendPastTheBlock(std::string_view bytes) {
  flush();
  if (bytes.size() <= capacity_) {
    copyIn(bytes);
  } else {
    sink_.write(bytes);
  }
}

std::span<char> AnswerWriter::roomPastTheBlock(std::size_t most) {
  if (most > capacity_) return {};
  flush();
  return {buffer_.get(), capacity_};
}

void AnswerWriter::appendWhole(std::string_view bytes) {
  // A short piece is copied; a long one goes out as it stands rather than
  // be copied on the one thread that writes.
  constexpr std::size_t kMostCopied = 4096;
  if (bytes.size() <= std::min(kMostCopied, capacity_ - size_)) return copyIn(bytes);
  flush();
  sink_.write(bytes);
}

void AnswerWriter::endAnswer() {
  if (size_ == capacity_) flush();
  buffer_[size_++] = '\n';
  if (lineBuffered_ || size_ == capacity_) flush();
}

void AnswerWriter::flush() {
  if (size_ == 0) return;
  const std::string_view pending(buffer_.get(), size_);
  // Emptied whether or not the write succeeds.
  size_ = 0;
  sink_.write(pending);
}

}  // namespace taskary
