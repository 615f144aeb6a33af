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

std::size_t LineReader::appendLines(std::size_t most, std::vector<char>& bytes,
                                    std::vector<std::pair<std::size_t, std::size_t>>& lines) {
  if (most == 0) return 0;
  for (;;) {
    const char* const unread = buffer_.get() + begin_;
    const std::size_t size = end_ - begin_;
    // Every whole line already buffered, up to `most`.
    std::size_t taken = 0;
    std::size_t at = 0;
    const std::size_t base = bytes.size();
    while (taken < most) {
      const std::size_t from = at == 0 ? scanned_ : at;
      const void* feed = std::memchr(unread + from, '\n', size - from);
      if (feed == nullptr) break;
      const auto end = static_cast<std::size_t>(static_cast<const char*>(feed) - unread);
      lines.emplace_back(base + at, end - at);
      at = end + 1;
      ++taken;
    }
    if (taken > 0) {
      bytes.insert(bytes.end(), unread, unread + at);
      begin_ += at;
      scanned_ = 0;
      return taken;
    }
    scanned_ = size;
    if (!fill()) {
      // The input has ended: what is left, if anything, is the last line.
      const char* const last = buffer_.get() + begin_;
      const std::size_t lastSize = end_ - begin_;
      if (lastSize == 0) return 0;
      lines.emplace_back(base, lastSize);
      bytes.insert(bytes.end(), last, last + lastSize);
      begin_ = end_;
      scanned_ = 0;
      return 1;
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
