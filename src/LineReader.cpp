#include "LineReader.h"

#include <algorithm>
#include <cstring>

namespace taskary {

LineReader::LineReader(ByteSource& source, std::size_t blockSize)
    : source_(source),
      capacity_(std::max<std::size_t>(blockSize, 1)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

std::optional<std::string_view> LineReader::nextLine() {
  for (;;) {
    const char* const unread = buffer_.get() + begin_;
    const std::size_t size = end_ - begin_;
    if (const void* feed = std::memchr(unread + scanned_, '\n', size - scanned_)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - unread);
      begin_ += length + 1;
      scanned_ = 0;
      return std::string_view(unread, length);
    }
    scanned_ = size;
    if (!fill()) {
      // The input has ended: what is left, if anything, is the last line.
      if (size == 0) return std::nullopt;
      const std::string_view last(buffer_.get() + begin_, size);
      begin_ = end_;
      scanned_ = 0;
      return last;
    }
  }
}

bool LineReader::fill() {
  if (ended_) return false;
  const std::size_t size = end_ - begin_;
  if (size == capacity_) {
    // One line fills the buffer: give it twice the room.
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
    std::copy_n(buffer_.get() + begin_, size, bigger.get());
    buffer_ = std::move(bigger);
    capacity_ *= 2;
  } else if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, size);
  }
  begin_ = 0;
  end_ = size;
  const std::size_t got = source_.read(buffer_.get() + end_, capacity_ - end_);
  if (got == 0) {
    ended_ = true;
    return false;
  }
  end_ += got;
  return true;
}

}  // namespace taskary
