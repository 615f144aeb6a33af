// Byte sources and sinks in memory, so that the query loop and the program
// logic can be driven without processes or descriptors.

#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "ByteStream.h"

namespace taskary {

/// Reads the bytes of a string, at most `chunk` bytes a call, so that line
/// splitting across reads can be exercised; then, optionally, fails. It may
/// claim that its reads can wait, as a pipe's can, so that the query loop
/// reads it as it reads a pipe.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes,
                        std::size_t chunk = std::numeric_limits<std::size_t>::max(),
                        int failWith = 0, bool readsCanWait = false) noexcept
      : bytes_(bytes),
        chunk_(chunk == 0 ? 1 : chunk),
        failWith_(failWith),
        readsCanWait_(readsCanWait) {}

  /// After the bytes, throws ReadFailure(failWith) if it is not 0.
  std::size_t read(char* buffer, std::size_t capacity) override;
  bool readsCanWait() const noexcept override { return readsCanWait_; }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  int failWith_;
  bool readsCanWait_;
  std::size_t at_ = 0;
};

/// Collects what is written; once `failAfter` bytes are in, it throws
/// WriteFailure(failWith) instead of taking more.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::size_t failAfter = std::numeric_limits<std::size_t>::max(),
                      int failWith = 0) noexcept
      : failAfter_(failAfter), failWith_(failWith) {}

  void write(std::string_view bytes) override;

  const std::string& written() const noexcept { return written_; }
  /// How many calls to write there were.
  std::size_t writes() const noexcept { return writes_; }

 private:
  std::size_t failAfter_;
  int failWith_;
  std::string written_;
  std::size_t writes_ = 0;
};

}  // namespace taskary
