// Raw-byte answers waiting for the page to fetch them from the loopback server, each under a token
// of its own: taken once, and gone when their time is up.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/command.h"

namespace lmf {

class ParkedAnswers {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ParkedAnswers(Clock::duration lifetime) : lifetime_(lifetime) {}

  // Keeps `bytes` (no copy) until taken or expired; gives the fresh token (192 random bits, hex).
  std::string park(SharedBytes bytes, Clock::time_point now = Clock::now());
  // The answer under `token`, which is gone from here after this; null for a token that is
  // unknown, already taken or expired.
  SharedBytes take(std::string_view token, Clock::time_point now = Clock::now());
  // Lets go of every answer whose time is up.
  void drop_expired(Clock::time_point now = Clock::now());

  bool empty();

 private:
  struct Entry {
    std::string token;
    SharedBytes bytes;
    Clock::time_point expires;
  };
  Clock::duration lifetime_;
  std::mutex mutex_;
  std::vector<Entry> entries_;  // few at a time: the page fetches each one at once
};

}  // namespace lmf
