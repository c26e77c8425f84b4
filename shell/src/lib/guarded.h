// A process-wide value behind a lock that carries a poisoned flag: created empty on first use, and
// poisoned for good when code fails while holding the lock. A poisoned lock never stops the
// program: writers skip their write, readers see nothing.
#pragma once

#include <mutex>
#include <optional>

namespace lmf {

template <class T>
class Guarded {
 public:
  constexpr Guarded() = default;
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  // Runs `fn(value)` under the lock and returns true, or returns false without running it when the
  // lock is poisoned. A failure escaping `fn` poisons the lock and goes on to the caller.
  template <class F>
  bool with(F&& fn) {
    std::lock_guard lock(mutex_);
    if (poisoned_) return false;
    if (!value_) value_.emplace();
    try {
      fn(*value_);
    } catch (...) {
      poisoned_ = true;
      throw;
    }
    return true;
  }

  bool poisoned() const {
    std::lock_guard lock(mutex_);
    return poisoned_;
  }

 private:
  mutable std::mutex mutex_;
  bool poisoned_ = false;
  std::optional<T> value_;
};

}  // namespace lmf
