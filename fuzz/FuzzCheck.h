// A failed check aborts, which libFuzzer reports as a crash and keeps the
// input that caused it.

#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace taskary::fuzz {

[[noreturn]] inline void fail(std::string_view what) {
  std::fprintf(stderr, "check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void require(bool holds, std::string_view what) {
  if (!holds) fail(what);
}

}  // namespace taskary::fuzz
