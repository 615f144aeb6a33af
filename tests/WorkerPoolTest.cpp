#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "WorkerPool.h"

namespace taskary {
namespace {

// Job after job, with more and fewer parts than there are threads yet,
// every part runs exactly once before run returns.
TEST(WorkerPool, RunsEveryPartOnceJobAfterJob) {
  WorkerPool pool;
  for (std::size_t job = 0; job < 200; ++job) {
    const std::size_t parts = job % 11;
    std::vector<std::atomic<int>> runs(parts);
    pool.run(parts, [&runs](std::size_t part) { runs[part].fetch_add(1); });
    for (std::size_t part = 0; part < parts; ++part) ASSERT_EQ(runs[part].load(), 1) << job;
  }
}

// A job of more parts than the pool ever starts threads for: the caller
// runs those left over.
TEST(WorkerPool, RunsPartsBeyondItsThreadsOnTheCaller) {
  WorkerPool pool;
  for (int job = 0; job < 3; ++job) {
    std::vector<std::atomic<int>> runs(300);
    pool.run(runs.size(), [&runs](std::size_t part) { runs[part].fetch_add(1); });
    for (std::size_t part = 0; part < runs.size(); ++part) ASSERT_EQ(runs[part].load(), 1) << part;
  }
}

// Threads idle for longer than they spin go to sleep, and wake for the
// next job.
TEST(WorkerPool, ThreadsAsleepWakeForTheNextJob) {
  WorkerPool pool;
  for (int job = 0; job < 5; ++job) {
    std::atomic<int> runs = 0;
    pool.run(8, [&runs](std::size_t) { runs.fetch_add(1); });
    ASSERT_EQ(runs.load(), 8) << job;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST(WorkerPool, ThrowsWhatAPartThrewOnceAllAreDone) {
  WorkerPool pool;
  std::atomic<int> done = 0;
  EXPECT_THROW(pool.run(6,
                        [&done](std::size_t part) {
                          if (part == 3) throw std::runtime_error("part 3");
                          done.fetch_add(1);
                        }),
               std::runtime_error);
  EXPECT_EQ(done.load(), 5);
  // The pool goes on working after a failure.
  std::atomic<int> again = 0;
  pool.run(6, [&again](std::size_t) { again.fetch_add(1); });
  EXPECT_EQ(again.load(), 6);
}

}  // namespace
}  // namespace taskary
