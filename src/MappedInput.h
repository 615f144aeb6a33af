// Input read in place: the rest of a file mapped into memory, read-only.
//
// Reading a large file through a buffer copies every byte once more, into
// memory the process has never touched; a mapping shows the bytes that the
// system already holds, so lines can be cut and kept where they stand.
// The bytes stay put for as long as anyone holds the mapping.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace taskary {

class MappedInput {
 public:
  /// The bytes of the file open as `fd` from `offset` to its end as it
  /// stands; null when there are none or the file cannot be mapped.
  static std::shared_ptr<const MappedInput> map(int fd, std::uint64_t offset);

  MappedInput(const MappedInput&) = delete;
  MappedInput& operator=(const MappedInput&) = delete;
  ~MappedInput();

  std::string_view bytes() const noexcept { return bytes_; }

 private:
  struct Key {};

 public:
  MappedInput(void* base, std::size_t length, std::string_view bytes, Key) noexcept
      : base_(base), length_(length), bytes_(bytes) {}

 private:
  void* base_;
  std::size_t length_;
  std::string_view bytes_;
};

}  // namespace taskary
