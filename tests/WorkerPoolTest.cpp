#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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
