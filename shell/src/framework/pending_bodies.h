// Large call bodies on their way from the page: in pieces, in turn, each read straight into the one
// buffer of the length announced first, so that neither the page nor the shell holds a large body
// twice while it crosses. The page makes its call as soon as the body is announced, while the
// pieces are still on their way: a command that sends the body on as it comes (a request to the
// network) starts at once and reads each piece as it is in; any other command waits for the whole
// body. A body the page left unfinished (it went away meanwhile) is let go of when its time is up.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/command_args.h"
#include "framework/filling_bytes.h"
#include "platform/result.h"

namespace lmf {

class PendingBodies {
 public:
  using Clock = std::chrono::steady_clock;
  // Runs once, on the thread that completes or fails the body, outside the table's lock.
  using WhenWhole = std::function<void(Result<CallBytes>)>;

  explicit PendingBodies(Clock::duration lifetime) : lifetime_(lifetime) {}

  // A buffer of `length` bytes under a fresh token (192 random bits, hex); fails when the memory
  // cannot be had.
  Result<std::string> open(std::uint64_t length, Clock::time_point now = Clock::now());
  // Where the next piece goes, `length` bytes from `offset`: its place in the buffer, valid until
  // piece_read() or drop(). Fails for a token that is unknown or expired, a body whose reader no
  // longer wants it (with the reader's text), an offset other than the bytes come so far, or a
  // piece past the end.
  Result<std::span<std::uint8_t>> next_piece(std::string_view token, std::uint64_t offset, std::uint64_t length,
                                             Clock::time_point now = Clock::now());
  // The piece placed last is in: a reader sees it, and a body now complete goes to the call
  // waiting for it.
  void piece_read(std::string_view token);
  // For a call that sends the body on as it comes: its bytes as they fill in, at once.
  Result<IncomingBytes> incoming(std::string_view token, Clock::time_point now = Clock::now());
  // For any other call: `then` has the whole body once every byte of it has come (at once when it
  // has), or why it never will.
  void when_whole(std::string_view token, WhenWhole then, Clock::time_point now = Clock::now());
  // Lets go of a body that will never be complete, for this reason.
  void drop(std::string_view token, std::string why);
  // Lets go of every body whose time is up.
  void drop_expired(Clock::time_point now = Clock::now());
  bool empty();

 private:
  struct Entry {
    std::string token;
    std::shared_ptr<FillingBytes> filling;
    CallBytes bytes;                             // held from the open, so no piece's place moves or goes
    std::vector<std::uint8_t>* buffer = nullptr; // the same bytes, for the pieces to be written to
    std::uint64_t placed = 0;                    // bytes given a place, read in or being read
    Clock::time_point expires;
    bool claimed = false;  // a call has it: streamed as it comes, or waiting in `then`
    WhenWhole then;
  };
  std::vector<Entry>::iterator find(std::string_view token, Clock::time_point now);
  // Takes the entry out of the table and tells its reader or its call why it will never be whole.
  void fail(std::vector<Entry>::iterator at, std::string why, std::vector<std::function<void()>>& after);

  Clock::duration lifetime_;
  std::mutex mutex_;
  std::vector<Entry> entries_;  // few at a time: one for each upload under way
};

}  // namespace lmf
