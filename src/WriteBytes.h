// Copying bytes into raw output space that the caller has sized.

#pragma once

#include <cstring>
#include <string_view>

namespace taskary {

/// Copies `bytes` to `out` and returns the end of the copy.
inline char* writeBytes(char* out, std::string_view bytes) noexcept {
  // memcpy must not see a null pointer, which an empty view may hold.
  if (bytes.empty()) return out;
  std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

}  // namespace taskary
