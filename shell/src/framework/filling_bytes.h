// Raw bytes a command hands the page while it is still filling them in, such as a book downloading
// into memory: the page starts fetching them at once and takes each piece as it comes, so the
// hand-over runs beside the transfer instead of after it. The filler appends to a buffer reserved to
// the announced length, which never grows past it (its bytes never move under a reader), says how
// far it got, and at the end that the bytes are complete or why they never will be.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace lmf {

class FillingBytes {
 public:
  using Clock = std::chrono::steady_clock;

  // Reserves `length` bytes; throws std::bad_alloc (or std::length_error) when they cannot be had.
  explicit FillingBytes(std::size_t length);

  std::size_t length() const { return length_; }
  // For the filler alone: the buffer to append to, never past length().
  std::vector<std::uint8_t>& buffer() { return *buffer_; }
  // The bytes, for readers and for whoever keeps them after the page (a cache file written
  // behind): the filling lets go of them once it is over, so they are taken before. Null after.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes() const;

  // The filler's word: the first `count` bytes are in.
  void filled(std::size_t count);
  // All bytes are in; fewer than announced fails with a text saying so.
  void complete();
  // They never will be, for this reason (the command's rejection text).
  void fail(std::string why);

  // For a reader: waits until more than `have` bytes are in, or the filling is over; how many are
  // in then, or why the filling failed. The bytes below that count stay where they are.
  Result<std::size_t> wait_beyond(std::size_t have);
  // Where the bytes are, for a reader that holds them (bytes()).
  const std::uint8_t* data() const { return base_; }

  // Over, one way or the other, since when; nothing while it is still filling.
  std::optional<Clock::time_point> settled_at() const;
  // Why it failed, once it has.
  std::optional<std::string> failure() const;

 private:
  void settle(std::optional<std::string> why);

  std::size_t length_;
  std::shared_ptr<std::vector<std::uint8_t>> buffer_;
  const std::uint8_t* base_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t count_ = 0;
  std::optional<Clock::time_point> settled_;
  std::optional<std::string> failure_;
};

}  // namespace lmf
