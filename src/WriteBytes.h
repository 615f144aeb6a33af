// Copying bytes into raw output space that the caller has sized.

#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace taskary {

/// Copies `bytes` to `out` and returns the end of the copy.
inline char* writeBytes(char* out, std::string_view bytes) noexcept {
  const std::size_t n = bytes.size();
  const char* from = bytes.data();
  // Most copies are a tag or a few digits: two overlapping fixed-size
  // moves cover them without a call, and read nothing outside `bytes`.
  if (n >= 8 && n <= 16) {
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
    std::memcpy(out, from, n);
  }
  return out + n;
}

}  // namespace taskary
