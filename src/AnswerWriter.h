// Collects the answers of a run and writes them out in large pieces.
//
// An answer's bytes are appended to the writer's buffer, then ended with a
// line feed. The buffer goes out whenever it is full, and after every
// answer when the output is a terminal, so that each answer shows at once
// there. A long answer therefore streams out without ever being held
// whole. A long answer may also be rendered in pieces on threads of the
// writer's own, which it writes out in order.

#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "AnswerPiece.h"
#include "ByteStream.h"
#include "WorkerPool.h"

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

  /// The free room of the buffer, at least `most` bytes of it, for bytes of
  /// the current answer written in place and then taken with wrote(); an
  /// empty span when `most` is above the block size, and those bytes must
  /// then be appended. Throws what the sink throws.
  std::span<char> room(std::size_t most) {
    if (most > capacity_ - size_) return roomPastTheBlock(most);
    return {buffer_.get() + size_, capacity_ - size_};
  }

  /// Takes the bytes written into the last room, up to `end`.
  void wrote(const char* end) noexcept { size_ = static_cast<std::size_t>(end - buffer_.get()); }

  /// Appends `count` pieces of the current answer, in order, each made by
  /// `render(i, piece)` into an empty AnswerPiece; several are rendered at
  /// once, on the calling thread and threads of the writer's own. Throws
  /// what the sink throws, or the first exception a render threw.
  template <class Render>
  void appendRendered(std::size_t count, Render render) {
    if (!renderers_) renderers_ = std::make_unique<WorkerPool>();
    const std::size_t width = usefulParts(std::min(count, kMostRenderers));
    if (pieces_.size() < width) pieces_.resize(width);
    for (std::size_t first = 0; first < count; first += width) {
      const std::size_t round = std::min(width, count - first);
      renderers_->run(round, [&](std::size_t part) {
        pieces_[part].clear();
        render(first + part, pieces_[part]);
      });
      for (std::size_t part = 0; part < round; ++part) appendWhole(pieces_[part].bytes());
    }
  }

  /// Whether each answer goes out as soon as it ends.
  bool lineBuffered() const noexcept { return lineBuffered_; }

  /// Ends the current answer with a line feed and writes out the buffer if
  /// it is due. Throws what the sink throws.
  void endAnswer();

  /// Writes out everything buffered. Throws what the sink throws; what
  /// could not be written is dropped, so that it is never written twice.
  void flush();

  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 18;

 private:
  // Pieces rendered at once, at most.
  static constexpr std::size_t kMostRenderers = 4;

  // Appends a rendered piece.
  void appendWhole(std::string_view bytes);
  void copyIn(std::string_view bytes) noexcept;
  void appendPastTheBlock(std::string_view bytes);
  std::span<char> roomPastTheBlock(std::size_t most);

  ByteSink& sink_;
  bool lineBuffered_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  // Started by the first answer rendered in pieces, and kept.
  std::unique_ptr<WorkerPool> renderers_;
  std::vector<AnswerPiece> pieces_;
};

}  // namespace taskary
