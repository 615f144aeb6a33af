#include "WorkerPool.h"

#include <algorithm>

namespace taskary {

std::size_t usefulParts(std::size_t most) noexcept {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                 std::max<std::size_t>(most, 1));
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::run(std::size_t parts, const std::function<void(std::size_t)>& part) {
  if (parts == 0) return;
  try {
    while (threads_.size() + 1 < parts) {
      const std::size_t worker = threads_.size();
      threads_.emplace_back([this, worker] { serve(worker); });
    }
  } catch (const std::exception&) {
    // No more threads to be had: what they would run runs here.
  }
  const std::size_t pooled = std::min(parts - 1, threads_.size());
  {
    const std::lock_guard lock(mutex_);
    failures_.assign(parts, nullptr);
    part_ = &part;
    parts_ = pooled + 1;
    running_ = pooled;
    ++job_;
  }
  wake_.notify_all();
  runPart(0);
  for (std::size_t index = pooled + 1; index < parts; ++index) runPart(index);
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return running_ == 0; });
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
void WorkerPool::serve(std::size_t worker) noexcept {
  std::uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || job_ != seen; });
    if (stopping_) return;
    seen = job_;
    if (worker + 1 >= parts_) continue;
    lock.unlock();
    runPart(worker + 1);
    lock.lock();
    if (--running_ == 0) finished_.notify_one();
  }
}

}  // namespace taskary
