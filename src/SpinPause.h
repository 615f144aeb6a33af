// A hint to the processor, inside a loop that spins waiting for another
// thread, that it spins: it then yields to the other hardware thread of
// its core and uses less power.

#pragma once

namespace taskary {

inline void spinPause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace taskary
