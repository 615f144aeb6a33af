// A piece of an answer rendered apart from the writer, on a thread of its
// own, and handed to the writer whole once the pieces before it are.
//
// It takes bytes as the writer does, appended or written into room that it
// gives, and grows to hold them all.

#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace taskary {

class AnswerPiece {
 public:
  /// Appends bytes. Throws std::bad_alloc.
  void append(std::string_view bytes);

  /// The free room, at least `most` bytes of it, for bytes written in place
  /// and then taken with wrote(). Throws std::bad_alloc.
  std::span<char> room(std::size_t most) {
    if (most > capacity_ - size_) grow(most);
    return {buffer_.get() + size_, capacity_ - size_};
  }

  /// Takes the bytes written into the last room, up to `end`.
  void wrote(const char* end) noexcept { size_ = static_cast<std::size_t>(end - buffer_.get()); }

  /// Forgets the bytes, keeping the room for the next piece.
  void clear() noexcept { size_ = 0; }

  std::string_view bytes() const noexcept { return {buffer_.get(), size_}; }

 private:
  void grow(std::size_t most);

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace taskary
