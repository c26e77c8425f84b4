// Large call bodies on their way from the page: in pieces, in turn, each read straight into the one
// buffer of the length announced first, so that neither the page nor the shell holds a large body
// twice while it crosses. The call that names a body's token takes it whole; a body the page left
// unfinished (it went away meanwhile) is let go of when its time is up.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace lmf {

class PendingBodies {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PendingBodies(Clock::duration lifetime) : lifetime_(lifetime) {}

  // A buffer of `length` bytes under a fresh token (192 random bits, hex); fails when the memory
  // cannot be had.
  Result<std::string> open(std::uint64_t length, Clock::time_point now = Clock::now());
  // Where the next piece goes, `length` bytes from `offset`: its place in the buffer, counted as
  // written, valid until the body is taken or dropped. Fails for a token that is unknown or expired,
  // an offset other than the bytes come so far, or a piece past the end.
  Result<std::span<std::uint8_t>> next_piece(std::string_view token, std::uint64_t offset, std::uint64_t length,
                                             Clock::time_point now = Clock::now());
  // The whole body once every byte of it has come; the token is gone after.
  Result<std::vector<std::uint8_t>> take(std::string_view token, Clock::time_point now = Clock::now());
  // Lets go of a body whose piece could not be read.
  void drop(std::string_view token);
  // Lets go of every body whose time is up.
  void drop_expired(Clock::time_point now = Clock::now());
  bool empty();

 private:
  struct Entry {
    std::string token;
    std::vector<std::uint8_t> bytes;
    std::uint64_t written = 0;
    Clock::time_point expires;
  };
  std::vector<Entry>::iterator find(std::string_view token, Clock::time_point now);

  Clock::duration lifetime_;
  std::mutex mutex_;
  std::vector<Entry> entries_;  // few at a time: one for each upload under way
};

}  // namespace lmf
