// Collects the answers of a run and writes them out in large pieces.
//
// An answer is rendered straight into the writer's buffer and ended with a
// line feed. The buffer goes out when it has grown past a block, or after
// every answer when the output is a terminal, so that each answer shows at
// once there.

#pragma once

#include <cstddef>
#include <string>

#include "ByteStream.h"

namespace taskary {

class AnswerWriter {
 public:
  AnswerWriter(ByteSink& sink, bool lineBuffered, std::size_t blockSize = kDefaultBlockSize);

  /// Where the current answer goes: append its bytes, then call endAnswer.
  std::string& buffer() noexcept { return buffer_; }

  /// Ends the current answer with a line feed and writes out the buffer if
  /// it is due. Throws what the sink throws.
  void endAnswer();

  /// Writes out everything buffered. Throws what the sink throws; what
  /// could not be written is dropped, so that it is never written twice.
  void flush();

  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 18;

 private:
  ByteSink& sink_;
  bool lineBuffered_;
  std::size_t blockSize_;
  std::string buffer_;
};

}  // namespace taskary
