#include "framework/pending_bodies.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "framework/bridge_messages.h"

namespace lmf {

namespace {

constexpr const char* kGone = "the body is gone: it was never announced, or its time is up";

void run_all(std::vector<std::function<void()>>& after) {
  for (auto& step : after) step();
}

}  // namespace

Result<std::string> PendingBodies::open(std::uint64_t length, Clock::time_point now) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  Entry entry;
  try {
    entry.filling = std::make_shared<FillingBytes>(static_cast<std::size_t>(length));
  } catch (const std::exception&) {
    return Failure{"the body is too large to hold"};
  }
  entry.bytes = entry.filling->bytes();
  entry.buffer = &entry.filling->buffer();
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
  // One past its time is left to the sweep, which tells whoever waits for it.
  if (at != entries_.end() && at->expires <= now) return entries_.end();
  return at;
}

void PendingBodies::fail(std::vector<Entry>::iterator at, std::string why, std::vector<std::function<void()>>& after) {
  after.push_back([filling = at->filling, then = std::move(at->then), bytes = std::move(at->bytes), why]() mutable {
    filling->fail(why);
    if (then) then(Failure{why});
    bytes.reset();  // the buffer goes here, outside the lock, unless a reader still holds it
  });
  entries_.erase(at);
}

Result<std::span<std::uint8_t>> PendingBodies::next_piece(std::string_view token, std::uint64_t offset,
                                                          std::uint64_t length, Clock::time_point now) {
  CallBytes released;  // freed outside the lock
  std::lock_guard lock(mutex_);
  auto at = find(token, now);
  if (at == entries_.end()) return Failure{kGone};
  if (auto failure = at->filling->failure()) {
    // The reader has stopped (its request is over): no more of the body is wanted.
    released = std::move(at->bytes);
    entries_.erase(at);
    return Failure{*failure};
  }
  if (offset != at->placed) return Failure{"a piece of the body came out of turn"};
  if (length > at->filling->length() - at->placed) return Failure{"a piece reaches past the body's end"};
  // Within the reserved room: the bytes already in never move.
  at->buffer->resize(offset + length);
  at->placed += length;
  at->expires = now + lifetime_;  // the time runs from the latest piece
  return std::span<std::uint8_t>(at->buffer->data() + offset, length);
}

void PendingBodies::piece_read(std::string_view token) {
  std::function<void()> after;
  {
    std::lock_guard lock(mutex_);
    auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return same_secret(token, e.token); });
    if (at == entries_.end()) return;
    at->filling->filled(at->placed);
    if (at->placed < at->filling->length()) return;
    at->filling->complete();
    // A body not claimed yet waits for its call; one streamed has all it needs.
    if (!at->claimed) return;
    if (at->then) after = [then = std::move(at->then), bytes = at->bytes] { then(bytes); };
    entries_.erase(at);
  }
  if (after) after();
}

Result<IncomingBytes> PendingBodies::incoming(std::string_view token, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto at = find(token, now);
  if (at == entries_.end() || at->claimed) return Failure{kGone};
  IncomingBytes taken{at->filling, at->bytes};
  if (at->filling->settled_at()) {
    entries_.erase(at);  // complete already
  } else {
    at->claimed = true;
  }
  return taken;
}

void PendingBodies::when_whole(std::string_view token, WhenWhole then, Clock::time_point now) {
  CallBytes whole;
  {
    std::lock_guard lock(mutex_);
    auto at = find(token, now);
    if (at == entries_.end() || at->claimed) {
      whole = nullptr;
    } else if (at->filling->settled_at()) {
      whole = std::move(at->bytes);
      entries_.erase(at);
    } else {
      at->claimed = true;
      at->then = std::move(then);
      return;
    }
  }
  if (whole) then(std::move(whole));
  else then(Failure{kGone});
}

void PendingBodies::drop(std::string_view token, std::string why) {
  std::vector<std::function<void()>> after;
  {
    std::lock_guard lock(mutex_);
    auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return same_secret(token, e.token); });
    if (at != entries_.end()) fail(at, std::move(why), after);
  }
  run_all(after);
}

void PendingBodies::drop_expired(Clock::time_point now) {
  std::vector<std::function<void()>> after;
  {
    std::lock_guard lock(mutex_);
    for (auto at = entries_.begin(); at != entries_.end();) {
      if (at->expires > now) {
        ++at;
        continue;
      }
      auto next = at - entries_.begin();
      fail(at, kGone, after);
      at = entries_.begin() + next;
    }
  }
  run_all(after);
}

bool PendingBodies::empty() {
  std::lock_guard lock(mutex_);
  return entries_.empty();
}

}  // namespace lmf
