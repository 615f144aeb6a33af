// Collects the answers of a run and writes them out in large pieces.
//
// An answer's bytes are appended to the writer's buffer, then ended with a
// line feed. The buffer goes out whenever it is full, and after every
// answer when the output is a terminal, so that each answer shows at once
// there. A long answer therefore streams out without ever being held
// whole.

#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "ByteStream.h"

namespace taskary {

class AnswerWriter {
 public:
  AnswerWriter(ByteSink& sink, bool lineBuffered, std::size_t blockSize = kDefaultBlockSize);

  /// Appends bytes of the current answer. Throws what the sink throws.
  void append(std::string_view bytes) {
    if (bytes.size() <= capacity_ - size_) {
      copyIn(bytes);
    } else {
      appendPastTheBlock(bytes);
    }
  }

  /// Ends the current answer with a line feed and writes out the buffer if
  /// it is due. Throws what the sink throws.
  void endAnswer();

  /// Writes out everything buffered. Throws what the sink throws; what
  /// could not be written is dropped, so that it is never written twice.
  void flush();

  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 18;

 private:
  void copyIn(std::string_view bytes) noexcept;
  void appendPastTheBlock(std::string_view bytes);

  ByteSink& sink_;
  bool lineBuffered_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
};

}  // namespace taskary
