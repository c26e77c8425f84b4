// Raw-byte answers waiting for the page to fetch them, each under a token of its own and in one or
// more parts, which the page fetches side by side: each part is handed out once, the answer is gone
// once all are, or when its time is up. An answer may still be filling in (FillingBytes): its parts
// are handed out at once and stream as the bytes come; its time starts only once it is over, and
// after a failure it stays until then, so the page can ask why.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/command.h"

namespace lmf {

// One part of a parked answer: `length` bytes of `bytes` from `offset`; with `filling`, bytes that
// are still coming in, to be read only as far as it says they are in.
struct AnswerPart {
  SharedBytes bytes;
  std::size_t offset = 0;
  std::size_t length = 0;
  std::shared_ptr<FillingBytes> filling;
};

// Where part `index` of `parts` of an answer of `size` bytes starts, and how long it is: all parts
// but the last are ceil(size / parts) long. The page script cuts them alike.
AnswerPart part_of(SharedBytes bytes, std::size_t parts, std::size_t index);

class ParkedAnswers {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ParkedAnswers(Clock::duration lifetime) : lifetime_(lifetime) {}

  // Keeps `bytes` (no copy) until all its `parts` are taken or it expires; gives the fresh token
  // (192 random bits, hex).
  std::string park(SharedBytes bytes, std::size_t parts = 1, Clock::time_point now = Clock::now());
  // The same for bytes still filling in.
  std::string park(FillingAnswer filling, std::size_t parts, Clock::time_point now = Clock::now());
  // Part `index` of the answer under `token`, never to be handed out again; none for a token that
  // is unknown or expired, or a part that does not exist or was taken already.
  std::optional<AnswerPart> take(std::string_view token, std::size_t index, Clock::time_point now = Clock::now());
  // Why the filling of the answer under `token` failed; none while it goes on, once it is complete,
  // and for a token that is unknown or expired.
  std::optional<std::string> failure(std::string_view token, Clock::time_point now = Clock::now());
  // Lets go of every answer whose time is up.
  void drop_expired(Clock::time_point now = Clock::now());

  bool empty();

 private:
  struct Entry {
    std::string token;
    SharedBytes bytes;
    std::shared_ptr<FillingBytes> filling;
    std::vector<bool> taken;  // a flag a part
    Clock::time_point expires;
  };
  std::string add(Entry entry);
  bool expired(const Entry& entry, Clock::time_point now) const;
  std::vector<Entry>::iterator find(std::string_view token);
  Clock::duration lifetime_;
  std::mutex mutex_;
  std::vector<Entry> entries_;  // few at a time: the page fetches each one at once
};

// The part a fetch names with "<token>/<index>" (anything from a "?" or "#" on is not looked at).
std::optional<AnswerPart> take_answer_part(ParkedAnswers& answers, std::string_view token_and_index);

// The failure a fetch names with "<token>/failure", or none (see ParkedAnswers::failure).
std::optional<std::string> answer_failure(ParkedAnswers& answers, std::string_view token_and_failure);

}  // namespace lmf
