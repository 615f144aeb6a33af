#include "WorkerPool.h"

#include <algorithm>

#include "SpinPause.h"

namespace taskary {

std::size_t usefulParts(std::size_t most) noexcept {
  // Read once: the count is read from the system afresh on each call, which
  // costs more than many a small job.
  static const unsigned processors = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(processors, 1,
                                 std::max<std::size_t>(most, 1));
}

namespace {

// Jobs often come one after another, as a catch-up's two steps do, or a
// millisecond apart, as the catch-ups of a batch that searches often do:
// a thread that has just finished, or a caller waiting for the last part,
// spins this long (one or two milliseconds) before it sleeps, as waking a
// sleeping thread costs a tenth of a millisecond or more on some machines.
constexpr int kSpins = 40000;
// Parts of a job: the low bits of the job word.
constexpr std::uint64_t kPartsBits = 8;
constexpr std::uint64_t kPartsMask = (std::uint64_t{1} << kPartsBits) - 1;

}  // namespace

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_.store(true);
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

template <class Ready>
void WorkerPool::await(std::condition_variable& changed, Ready ready) {
  awaitSpinning(mutex_, changed, kSpins, ready);
}

void WorkerPool::run(std::size_t parts, const std::function<void(std::size_t)>& part) {
  if (parts == 0) return;
  // No more threads than a job word can count: the caller runs the rest.
  const std::size_t most = std::min<std::size_t>(parts, kPartsMask);
  try {
    while (threads_.size() + 1 < most) {
      const std::size_t worker = threads_.size();
      // The thread may start after the job below is announced: it is told
      // which job came last before it.
      const std::uint64_t seen = job_.load() >> kPartsBits;
      threads_.emplace_back([this, worker, seen] { serve(worker, seen); });
    }
  } catch (const std::exception&) {
    // No more threads to be had: what they would run runs here.
  }
  const std::size_t pooled = std::min(most - 1, threads_.size());
  failures_.assign(parts, nullptr);
  part_ = &part;
  running_.store(pooled);
  {
    const std::lock_guard lock(mutex_);
    const std::uint64_t next = (job_.load() >> kPartsBits) + 1;
    job_.store(next << kPartsBits | (pooled + 1));
  }
  wake_.notify_all();
  runPart(0);
  for (std::size_t index = pooled + 1; index < parts; ++index) runPart(index);
  await(finished_, [this] { return running_.load() == 0; });
  part_ = nullptr;
  for (const std::exception_ptr& failure : failures_)
    if (failure) std::rethrow_exception(failure);
}

void WorkerPool::runPart(std::size_t index) noexcept {
  try {
    (*part_)(index);
  } catch (...) {
    // Each part has a place of its own, read once every part is done.
    failures_[index] = std::current_exception();
  }
}

// Worker w runs part w + 1 of every job that has that many parts.
void WorkerPool::serve(std::size_t worker, std::uint64_t seen) noexcept {
  for (;;) {
    std::uint64_t job = 0;
    await(wake_, [&] {
      job = job_.load();
      return stopping_.load() || job >> kPartsBits != seen;
    });
    if (stopping_.load()) return;
    seen = job >> kPartsBits;
    if (worker + 1 >= (job & kPartsMask)) continue;
    runPart(worker + 1);
    if (running_.fetch_sub(1) == 1) {
      // Taken so that the caller, about to sleep, cannot miss the notice.
      const std::lock_guard lock(mutex_);
      finished_.notify_one();
    }
  }
}

}  // namespace taskary
