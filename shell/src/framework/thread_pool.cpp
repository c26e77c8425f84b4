/*
 * Runs queued jobs on detached threads that are started on demand and leave after ten idle
 * seconds. post and run_thread share the queue and the counters threads_ and idle_, all guarded by
 * mutex_, and one condition variable signals both new jobs and departing threads.
 */
#include "framework/thread_pool.h"

#include <pthread.h>

#include <chrono>
#include <thread>

namespace lmf {

namespace {
constexpr auto kIdleLifetime = std::chrono::seconds(10);
}

// A cap of 0 becomes 1, since otherwise no thread would ever start and jobs would wait forever.
ThreadPool::ThreadPool(std::string name, std::size_t max_threads)
    : name_(std::move(name)), max_threads_(max_threads < 1 ? 1 : max_threads) {}

ThreadPool::~ThreadPool() { shut_down(); }

void ThreadPool::post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  jobs_.push_back(std::move(job));
  if (idle_ > 0) {
    wake_.notify_one();
    return;
  }
  if (threads_ < max_threads_) {
    // Counted here, under the lock, and not by the new thread, so quick successive posts cannot
    // exceed the cap.
    ++threads_;
    std::thread(&ThreadPool::run_thread, this).detach();
  }
}

void ThreadPool::run_thread() {
  // Linux refuses names longer than 15 bytes plus the terminator, so a longer one is cut.
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  std::unique_lock lock(mutex_);
  for (;;) {
    if (jobs_.empty() && !stopping_) {
      ++idle_;
      bool woke = wake_.wait_for(lock, kIdleLifetime, [&] { return !jobs_.empty() || stopping_; });
      --idle_;
      if (!woke) break;
    }
    if (stopping_) break;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    // The lock is released while the job runs, so the job itself may post.
    lock.unlock();
    job();
    lock.lock();
  }
  --threads_;
  wake_.notify_all();
}

void ThreadPool::shut_down() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  jobs_.clear();
  wake_.notify_all();
  // Threads in the middle of a job are not waited for: the process may be ending under them, as
  // it does when an update starts its installer while a download still runs.
  wake_.wait_for(lock, std::chrono::milliseconds(200), [&] { return threads_ == 0; });
}

std::size_t ThreadPool::thread_count() const {
  std::lock_guard lock(mutex_);
  return threads_;
}

std::string describe_exception(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace lmf
