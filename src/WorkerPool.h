// Threads kept for running the parts of one job after another, so that a
// job does not pay for starting threads: on some machines that costs more
// than the parts themselves.

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace taskary {

/// How many parts a job is worth splitting into on this machine, at most
/// `most`, at least 1.
std::size_t usefulParts(std::size_t most) noexcept;

class WorkerPool {
 public:
  WorkerPool() = default;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  /// Stops the threads, which wait for work between jobs, and joins them.
  ~WorkerPool();

  /// Calls `part(i)` for every i below `parts`, the first on the calling
  /// thread and the others on the pool's threads, started when first
  /// needed, and returns when all are done. Parts for which no thread can
  /// be started run on the calling thread. Throws the first exception a
  /// part threw, once all are done. One job at a time.
  void run(std::size_t parts, const std::function<void(std::size_t)>& part);

 private:
  // Runs the worker's part of each job after the job numbered `seen`.
  void serve(std::size_t worker, std::uint64_t seen) noexcept;
  void runPart(std::size_t index) noexcept;
  // Waits, spinning a while before it sleeps, until `ready()` holds; the
  // lock is what those who change it take before they notify.
  template <class Ready>
  void await(std::condition_variable& changed, Ready ready);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  // The current job: a count of jobs, so that a thread takes each job once,
  // with its number of parts in the low byte, read together in one load.
  std::atomic<std::uint64_t> job_{0};
  // The parts of the current job, and how many of them the threads still run.
  const std::function<void(std::size_t)>* part_ = nullptr;
  std::atomic<std::size_t> running_{0};
  std::atomic<bool> stopping_{false};
  std::vector<std::exception_ptr> failures_;
  std::vector<std::thread> threads_;
};

}  // namespace taskary
