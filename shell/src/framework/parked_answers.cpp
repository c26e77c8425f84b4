#include "framework/parked_answers.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "framework/bridge_messages.h"

namespace lmf {

std::string ParkedAnswers::park(SharedBytes bytes, Clock::time_point now) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  unsigned char raw[24];
  randombytes_buf(raw, sizeof raw);
  char hex[2 * sizeof raw + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  std::lock_guard lock(mutex_);
  entries_.push_back({hex, std::move(bytes), now + lifetime_});
  return hex;
}

SharedBytes ParkedAnswers::take(std::string_view token, Clock::time_point now) {
  SharedBytes found;
  bool fresh = false;
  {
    std::lock_guard lock(mutex_);
    // Each comparison takes the same time however much of the token matches.
    auto at = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return same_secret(token, e.token); });
    if (at == entries_.end()) return nullptr;
    fresh = at->expires > now;
    found = std::move(at->bytes);
    entries_.erase(at);
  }
  // An expired answer is freed here, outside the lock.
  return fresh ? found : nullptr;
}

bool ParkedAnswers::empty() {
  std::lock_guard lock(mutex_);
  return entries_.empty();
}

void ParkedAnswers::drop_expired(Clock::time_point now) {
  std::vector<SharedBytes> released;
  {
    std::lock_guard lock(mutex_);
    auto gone = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.expires > now; });
    for (auto it = gone; it != entries_.end(); ++it) released.push_back(std::move(it->bytes));
    entries_.erase(gone, entries_.end());
  }
  // The bytes are freed here, outside the lock.
}

}  // namespace lmf
