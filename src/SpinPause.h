// Waiting for another thread by spinning: the hint to the processor,
// inside such a loop, that it spins (it then yields to the other hardware
// thread of its core and uses less power), and a wait that spins a while
// before it sleeps.

#pragma once

#include <condition_variable>
#include <mutex>

namespace taskary {

inline void spinPause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

/// Waits until `ready()` holds: checks `spins` times, spinning, then sleeps
/// on `changed`, which whoever makes it hold notifies with `mutex` taken,
/// as waking a sleeping thread costs a tenth of a millisecond or more on
/// some machines, more than many a wait.
template <class Ready>
void awaitSpinning(std::mutex& mutex, std::condition_variable& changed, int spins, Ready ready) {
  for (int spin = 0; spin < spins; ++spin) {
    if (ready()) return;
    spinPause();
  }
  std::unique_lock lock(mutex);
  changed.wait(lock, ready);
}

}  // namespace taskary
