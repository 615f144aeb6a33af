/*
 * Keeps input bytes in one growing buffer and hands out views of whole lines, or copies runs of
 * them to a caller's vectors. The unread bytes run from begin_ to end_; awaitLineEnd searches them
 * for a line feed and calls fill when there is none, and take then moves begin_ past what was
 * handed out. Since fill may move or replace the buffer, a view from take lasts only until the
 * next read.
 */
#include "LineReader.h"

#include <algorithm>
#include <cstring>

namespace taskary {

LineReader::LineReader(ByteSource& source, std::size_t blockSize)
    : source_(source),
      capacity_(std::max<std::size_t>(blockSize, 1)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

std::optional<std::string_view> LineReader::nextLine() {
  if (const std::optional<std::size_t> length = awaitLineEnd()) return take(*length, 1);
  // The input has ended: what is left, if anything, is the last line.
  if (begin_ == end_) return std::nullopt;
  return take(end_ - begin_, 0);
}

std::size_t LineReader::appendLines(std::size_t most, std::vector<char>& bytes,
                                    std::vector<std::pair<std::size_t, std::size_t>>& lines) {
  if (most == 0) return 0;
  // Line starts count from the front of bytes, which may already hold data. With 10 bytes there
  // and "a\nbb\nc" buffered, a large most records (10, 1) and (12, 2), copies 5 bytes and leaves c
  // unread.
  const std::size_t base = bytes.size();
  const std::optional<std::size_t> first = awaitLineEnd();
  if (!first) {
    if (begin_ == end_) return 0;
    const std::string_view last = take(end_ - begin_, 0);
    lines.emplace_back(base, last.size());
    bytes.insert(bytes.end(), last.begin(), last.end());
    return 1;
  }
  // The first line, then every other whole line already buffered.
  const char* const unread = buffer_.get() + begin_;
  const std::size_t size = end_ - begin_;
  std::size_t taken = 0;
  std::size_t at = 0;
  for (std::size_t lineEnd = *first;;) {
    lines.emplace_back(base + at, lineEnd - at);
    at = lineEnd + 1;
    if (++taken == most) break;
    const void* feed = std::memchr(unread + at, '\n', size - at);
    if (feed == nullptr) break;
    lineEnd = static_cast<std::size_t>(static_cast<const char*>(feed) - unread);
  }
  const std::string_view run = take(at, 0);
  bytes.insert(bytes.end(), run.begin(), run.end());
  return taken;
}

std::shared_ptr<const MappedInput> LineReader::mapRest() {
  std::shared_ptr<const MappedInput> mapped = source_.mapRest(end_ - begin_);
  if (mapped) begin_ = scanned_ = end_ = 0;
  return mapped;
}

void LineReader::resumeAt(std::size_t offset) noexcept {
  source_.resumeAt(offset);
  begin_ = scanned_ = end_ = 0;
  // Without this, fill would keep reporting the end without asking the source.
  ended_ = false;
}

std::optional<std::size_t> LineReader::awaitLineEnd() {
  for (;;) {
    const char* const unread = buffer_.get() + begin_;
    const std::size_t size = end_ - begin_;
    if (const void* feed = std::memchr(unread + scanned_, '\n', size - scanned_))
      return static_cast<std::size_t>(static_cast<const char*>(feed) - unread);
    // scanned_ counts from begin_, so it still holds after fill moves the bytes, and a long line
    // is not searched again from its start.
    scanned_ = size;
    if (!fill()) return std::nullopt;
  }
}

std::string_view LineReader::take(std::size_t length, std::size_t skip) noexcept {
  const std::string_view taken(buffer_.get() + begin_, length);
  begin_ += length + skip;
  scanned_ = 0;
  return taken;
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
  // Set before the read, so that the unread bytes are still in order if the source throws.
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
