/*
 * Runs a job's parts on several threads and holds back their exceptions until every thread is
 * joined.
 */
#include "ForkJoin.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace taskary {

std::size_t usefulParts(std::size_t most) noexcept {
  // The count is 0 where it is unknown; the clamp makes it 1.
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                 std::max<std::size_t>(most, 1));
}

void forkJoin(std::size_t parts, const std::function<void(std::size_t)>& part) {
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](std::size_t i) {
    try {
      part(i);
    } catch (...) {
      // Left uncaught in a thread, it would end the program; each part has a slot of its own, so
      // no lock is needed.
      failures[i] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  // Parts 1 up to `started` have threads; the rest run here.
  std::size_t started = 1;
  try {
    threads.reserve(parts);
    // A failed start leaves `started` unmoved, so that part runs below.
    for (; started < parts; ++started) threads.emplace_back(run, started);
  } catch (const std::exception&) {
    // No more threads to be had.
  }
  if (parts > 0) run(0);
  for (std::size_t i = started; i < parts; ++i) run(i);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace taskary
