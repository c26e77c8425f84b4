/*
 * Collects a request body that arrives in pieces. open reserves the full buffer and gives a token,
 * next_piece hands out the next stretch of that buffer for the caller to fill, and take moves the
 * finished body out. The caller writes into the buffer after the mutex is released, so the mutex
 * guards the list and its counts, not the bytes. An entry ends by take, by drop or by running out
 * of time.
 */
#include "framework/pending_bodies.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "framework/bridge_messages.h"

namespace lmf {

namespace {

constexpr const char* kGone = "the body is gone: it was never announced, or its time is up";

}  // namespace

Result<std::string> PendingBodies::open(std::uint64_t length, Clock::time_point now) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  Entry entry;
  try {
    // Reserving happens before the lock is taken, so a large buffer does not hold up other
    // uploads. A length of 0 is allowed, and such a body can be taken at once.
    entry.bytes.resize(length);
  } catch (const std::exception&) {
    return Failure{"the body is too large to hold"};
  }
  unsigned char raw[24];
  randombytes_buf(raw, sizeof raw);
  char hex[2 * sizeof raw + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  entry.token = hex;
  entry.expires = now + lifetime_;
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(entry));
  return std::string(hex);
}

std::vector<PendingBodies::Entry>::iterator PendingBodies::find(std::string_view token, Clock::time_point now) {
  // Each comparison takes the same time however much of the token matches.
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return same_secret(token, e.token); });
  // An expired entry is erased on the spot, so callers see it just like an unknown token. The
  // caller must hold the mutex.
  if (at != entries_.end() && at->expires <= now) {
    entries_.erase(at);
    return entries_.end();
  }
  return at;
}

Result<std::span<std::uint8_t>> PendingBodies::next_piece(std::string_view token, std::uint64_t offset,
                                                          std::uint64_t length, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto at = find(token, now);
  if (at == entries_.end()) return Failure{kGone};
  // Pieces must follow one another without gap or overlap; a piece sent twice is refused too, as
  // the count has moved on.
  if (offset != at->written) return Failure{"a piece of the body came out of turn"};
  // Written never exceeds the size, so the subtraction cannot wrap, whereas offset + length could.
  // With 8 of 10 bytes written, a piece of 3 is refused because 3 > 2.
  if (length > at->bytes.size() - at->written) return Failure{"a piece reaches past the body's end"};
  // Counted before the bytes are there: a caller that fails to fill the span must drop the body,
  // or take would accept it as whole.
  at->written += length;
  at->expires = now + lifetime_;  // the time runs from the latest piece
  // The span points into the vector's heap storage, which stays in place when entries_ grows or
  // closes a gap, as entries are moved and not copied.
  return std::span<std::uint8_t>(at->bytes.data() + offset, length);
}

Result<std::vector<std::uint8_t>> PendingBodies::take(std::string_view token, Clock::time_point now) {
  std::vector<std::uint8_t> body;
  {
    std::lock_guard lock(mutex_);
    auto at = find(token, now);
    if (at == entries_.end()) return Failure{kGone};
    if (at->written != at->bytes.size()) {
      // A short body is given up as well, so the token is spent whether take succeeds or not.
      entries_.erase(at);
      return Failure{"the body is shorter than announced"};
    }
    body = std::move(at->bytes);
    entries_.erase(at);
  }
  return body;
}

void PendingBodies::drop(std::string_view token) {
  std::vector<std::uint8_t> released;  // freed outside the lock
  // Locals are destroyed in reverse order, so declaring the lock after `released` lets the mutex
  // go first.
  std::lock_guard lock(mutex_);
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return same_secret(token, e.token); });
  if (at == entries_.end()) return;
  released = std::move(at->bytes);
  entries_.erase(at);
}

void PendingBodies::drop_expired(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& e) { return e.expires <= now; });
}

bool PendingBodies::empty() {
  std::lock_guard lock(mutex_);
  return entries_.empty();
}

}  // namespace lmf
