// The two ends the query loop reads from and writes to: a source of bytes
// and a sink for them. The program connects them to the standard streams;
// tests connect them to memory.

#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <string_view>

namespace taskary {

class MappedInput;

/// A read failed; `errorNumber` is the system's errno for it.
struct ReadFailure : std::exception {
  explicit ReadFailure(int error) noexcept : errorNumber(error) {}
  const char* what() const noexcept override { return "read failed"; }
  int errorNumber;
};

/// A write failed; `errorNumber` is the system's errno for it (EPIPE when
/// the reading end has gone).
struct WriteFailure : std::exception {
  explicit WriteFailure(int error) noexcept : errorNumber(error) {}
  const char* what() const noexcept override { return "write failed"; }
  int errorNumber;
};

/// The user interrupted the run while it waited on a stream.
struct Interrupted : std::exception {
  const char* what() const noexcept override { return "interrupted"; }
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Reads up to `capacity` bytes into `buffer` and returns how many; 0 at
  /// the end of the input. Blocks until at least one byte or the end is
  /// there. Throws ReadFailure or Interrupted.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;

  /// Whether a read may wait for bytes that are not there yet, as it may
  /// on a terminal or a pipe; not on a file or on bytes in memory.
  virtual bool readsCanWait() const noexcept { return true; }

  /// The input from `unread` bytes before where the next read would start
  /// up to its current end, mapped into memory; null where the source
  /// cannot map it. Reading then goes on only after resumeAt.
  virtual std::shared_ptr<const MappedInput> mapRest(std::size_t unread) {
    static_cast<void>(unread);
    return nullptr;
  }

  /// Makes the next read start `offset` bytes into what mapRest mapped;
  /// that read throws ReadFailure if it cannot.
  virtual void resumeAt(std::size_t offset) noexcept { static_cast<void>(offset); }

  /// Throws Interrupted when the user has interrupted the run, as a read
  /// would; for input read in place, which never calls read.
  virtual void checkInterrupted() {}
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// Writes all of `bytes`. Throws WriteFailure or Interrupted; bytes
  /// before the failure may have been written.
  virtual void write(std::string_view bytes) = 0;
};

}  // namespace taskary
