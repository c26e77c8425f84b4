/*
 * Runs spawn_blocking on a real ThreadPool and reads the results through the handle's join: a
 * value or an exception's text comes back, a job goes on after its handle is dropped, and waiting
 * jobs leave room for a short one. The tests share no state, as each builds its own pool.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "framework/thread_pool.h"

namespace lmf {
namespace {

TEST(BlockingPool, JoinGivesTheValueOrTheFailuresText) {
  ThreadPool pool("test-blocking", 4);
  EXPECT_EQ(*spawn_blocking(pool, [] { return 42; }).join(), 42);
  auto failed = spawn_blocking(pool, []() -> int { throw std::runtime_error("disk full"); });
  auto joined = failed.join();
  ASSERT_FALSE(joined);
  EXPECT_EQ(joined.error(), "disk full");
}

TEST(BlockingPool, AJobWhoseHandleIsDroppedRunsToItsEnd) {
  ThreadPool pool("test-blocking", 2);
  std::atomic<bool> finished{false};
  { auto dropped = spawn_blocking(pool, [&] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); finished = true; return 0; }); }
  // Polls up to 200 times with 5 ms between, about a second, for a job that sleeps 20 ms.
  for (int i = 0; i < 200 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(finished);
}

TEST(BlockingPool, GrowsSoThatLongJobsDoNotBlockShortOnes) {
  ThreadPool pool("test-blocking", 8);
  std::atomic<bool> release{false};
  std::vector<JoinHandle<int>> long_jobs;
  for (int i = 0; i < 4; ++i) {
    long_jobs.push_back(spawn_blocking(pool, [&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return 1;
    }));
  }
  EXPECT_EQ(*spawn_blocking(pool, [] { return 2; }).join(), 2);
  // The four jobs loop until they see this, so the joins below would never return without it.
  release = true;
  for (auto& job : long_jobs) EXPECT_EQ(*job.join(), 1);
  EXPECT_LE(pool.thread_count(), 8u);
}

}  // namespace
}  // namespace lmf
