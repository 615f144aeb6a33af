/*
 * Growing moves a piece's bytes to a new buffer, so room handed out earlier is then dead.
 */
#include "AnswerPiece.h"

#include <algorithm>

#include "WriteBytes.h"

namespace taskary {

void AnswerPiece::append(std::string_view bytes) {
  const std::span<char> free = room(bytes.size());
  wrote(writeBytes(free.data(), bytes));
}

void AnswerPiece::grow(std::size_t most) {
  // With 10 bytes held in 10, asking for 5 gives max(20, 15) = 20.
  const std::size_t capacity = std::max(2 * capacity_, size_ + most);
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ != 0) writeBytes(buffer.get(), bytes());
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

}  // namespace taskary
