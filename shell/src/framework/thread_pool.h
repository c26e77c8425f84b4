// The asynchronous runtime's two pools: command tasks run on the worker pool, anything that blocks
// (transfers, file writes) on the blocking pool. Both grow on demand up to a cap and let idle
// threads go, so a long download never starves a short command.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "platform/result.h"

namespace lmf {

class ThreadPool {
 public:
  // `name` names the threads (at most 15 bytes shown by the system).
  ThreadPool(std::string name, std::size_t max_threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Queues a job; it runs on one of the pool's threads. Jobs must not throw: wrap them first.
  void post(std::function<void()> job);

  // Stops taking jobs and lets every thread finish its current one. Queued jobs are dropped.
  void shut_down();

  std::size_t thread_count() const;

 private:
  void run_thread();

  const std::string name_;
  const std::size_t max_threads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

// Text of a failure that escaped a job: the exception's own description.
std::string describe_exception(std::exception_ptr error);

// The join handle of a job on the blocking pool. Dropping it leaves the job running unobserved.
template <class T>
class JoinHandle {
 public:
  explicit JoinHandle(std::future<Result<T>> future) : future_(std::move(future)) {}
  // Waits for the job; a job that threw gives its exception's text as the failure.
  Result<T> join() { return future_.get(); }

 private:
  std::future<Result<T>> future_;
};

// Runs `job` on `pool` and hands back its join handle.
template <class F, class T = std::invoke_result_t<F>>
JoinHandle<T> spawn_blocking(ThreadPool& pool, F job) {
  auto promise = std::make_shared<std::promise<Result<T>>>();
  auto future = promise->get_future();
  pool.post([promise, job = std::move(job)]() mutable {
    try {
      promise->set_value(Result<T>(job()));
    } catch (...) {
      promise->set_value(Failure{describe_exception(std::current_exception())});
    }
  });
  return JoinHandle<T>(std::move(future));
}

}  // namespace lmf
