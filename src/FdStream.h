// Byte sources and sinks over file descriptors, such as the standard
// streams.
//
// Each may watch a second descriptor, the wake-up descriptor: once it
// becomes readable, a blocked or interrupted read or write gives up with
// Interrupted. The program makes it the reading end of a pipe that its
// interrupt handler writes to.

#pragma once

#include <cstdint>
#include <memory>

#include "ByteStream.h"

namespace taskary {

class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd, int wakeFd = -1) noexcept;
  std::size_t read(char* buffer, std::size_t capacity) override;
  bool readsCanWait() const noexcept override { return readsCanWait_; }
  std::shared_ptr<const MappedInput> mapRest(std::size_t unread) override;
  void resumeAt(std::size_t offset) noexcept override;
  void checkInterrupted() override;

 private:
  int fd_;
  int wakeFd_;
  bool readsCanWait_;
  // Where in the file the last mapping starts, and where the next read
  // is to start when resumeAt has set it.
  std::uint64_t mappedFrom_ = 0;
  std::uint64_t resumeFrom_ = 0;
  bool resume_ = false;
};

class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd, int wakeFd = -1) noexcept : fd_(fd), wakeFd_(wakeFd) {}
  void write(std::string_view bytes) override;

 private:
  int fd_;
  int wakeFd_;
};

/// Whether `fd` is a terminal.
bool isTerminal(int fd) noexcept;

}  // namespace taskary
