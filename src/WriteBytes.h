// Copying bytes into raw output space that the caller has sized.

#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace taskary {

namespace detail {

// Long copies go to the library's memcpy anyway. Out of line, the compiler
// does not weigh this branch against the size of short sources it inlines.
[[gnu::noinline]] inline void copyLong(char* out, const char* from, std::size_t n) noexcept {
  std::memcpy(out, from, n);
}

}  // namespace detail

/// Copies `bytes` to `out` and returns the end of the copy.
inline char* writeBytes(char* out, std::string_view bytes) noexcept {
  const std::size_t n = bytes.size();
  const char* from = bytes.data();
  // Most copies are a tag, a few digits, a description or an answer line
  // of some dozens of bytes: overlapping fixed-size moves cover them
  // without a call, and read nothing outside `bytes`.
  if (n > 16 && n <= 64) {
    char head[32], tail[32];
    std::memcpy(head, from, 16);
    std::memcpy(tail + 16, from + n - 16, 16);
    if (n > 32) {
      std::memcpy(head + 16, from + 16, 16);
      std::memcpy(tail, from + n - 32, 16);
      std::memcpy(out + n - 32, tail, 32);
      std::memcpy(out, head, 32);
    } else {
      std::memcpy(out + n - 16, tail + 16, 16);
      std::memcpy(out, head, 16);
    }
  } else if (n >= 8 && n <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &tail, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) out[i] = from[i];
  } else {
    detail::copyLong(out, from, n);
  }
  return out + n;
}

}  // namespace taskary
