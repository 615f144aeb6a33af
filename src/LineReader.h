// Cuts input into lines: reads in large blocks and hands out each line in
// place, so a line costs no system call and no copy of its own.

#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ByteStream.h"

namespace taskary {

class LineReader {
 public:
  explicit LineReader(ByteSource& source, std::size_t blockSize = kDefaultBlockSize);

  /// The next line without its line feed; the last line may lack one.
  /// Empty optional when the input ends before the line's first byte. The
  /// view is valid until the next call. Throws what the source throws.
  std::optional<std::string_view> nextLine();

  /// The next lines, at most `most` of them, as nextLine would give them
  /// one by one, but reading only while none is buffered: their bytes go
  /// to the end of `bytes` in one copy, each line followed by its line feed
  /// if it had one, and each line's start and length to `lines`. Returns
  /// how many; 0 when the input has ended before a line. Throws what the
  /// source throws.
  std::size_t appendLines(std::size_t most, std::vector<char>& bytes,
                          std::vector<std::pair<std::size_t, std::size_t>>& lines);

  /// Whether reading a line may wait for input that is not there yet.
  bool readsCanWait() const noexcept { return source_.readsCanWait(); }

  /// The unread input up to its current end, mapped into memory so that
  /// its lines can be cut in place, with nothing left buffered; null, and
  /// nothing changed, where the source cannot map it. Reading lines goes
  /// on only after resumeAt.
  std::shared_ptr<const MappedInput> mapRest();

  /// Makes reading go on `offset` bytes into what mapRest mapped.
  void resumeAt(std::size_t offset) noexcept;

  /// Throws Interrupted when the run has been interrupted, as reading
  /// would; for lines cut in place, which read nothing.
  void checkInterrupted() { source_.checkInterrupted(); }

  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 18;

 private:
  // Makes room after the unread bytes and reads more; false at the end.
  bool fill();
  // Reads until a line feed is buffered and returns the length of the line
  // before it; nothing when the input ends first, leaving the last line,
  // possibly empty, as the unread bytes.
  std::optional<std::size_t> awaitLineEnd();
  // Hands out the next `length` unread bytes and passes `skip` more.
  std::string_view take(std::size_t length, std::size_t skip) noexcept;

  ByteSource& source_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;    // first unread byte
  std::size_t scanned_ = 0;  // bytes from begin_ known to hold no line feed
  std::size_t end_ = 0;      // end of the bytes read
  bool ended_ = false;
};

}  // namespace taskary
