/*
 * Keeps finished or still-arriving answers in memory under random tokens and hands their parts to
 * callers that present the token. Both park overloads go through add, which draws the token and
 * stores the entry; take_answer_part and answer_failure parse the text of a fetch and pass the
 * token on to take or failure. The list of entries is shared between threads under one mutex, and
 * large buffers are moved out of it so that they are freed after the lock is released. An entry
 * leaves the list through take or drop_expired.
 */
#include "framework/parked_answers.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "framework/bridge_messages.h"

namespace lmf {

namespace {

AnswerPart cut(SharedBytes bytes, std::size_t size, std::size_t parts, std::size_t index) {
  // Rounds up, so 10 bytes in 4 parts give a longest part of 3: offsets 0, 3, 6, 9 and lengths 3,
  // 3, 3, 1. Zero parts count as one whole part, which avoids a division by zero.
  std::size_t longest = parts == 0 ? size : (size + parts - 1) / parts;
  // Clamping to the size keeps the subtraction below from wrapping. With 5 bytes in 4 parts, part
  // 3 would start at 6; it starts at 5 instead and is empty.
  std::size_t offset = std::min(size, index * longest);
  return {std::move(bytes), offset, std::min(longest, size - offset), nullptr};
}

}  // namespace

AnswerPart part_of(SharedBytes bytes, std::size_t parts, std::size_t index) {
  // Read before the move, since the order in which a call's arguments are initialised is not
  // fixed.
  std::size_t size = bytes->size();
  return cut(std::move(bytes), size, parts, index);
}

std::string ParkedAnswers::add(Entry entry) {
  // sodium_init may be called again and again: it gives 1 when the library is already set up, and
  // only a negative result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  unsigned char raw[24];
  randombytes_buf(raw, sizeof raw);
  // Two hex digits a byte and the closing NUL: 49 characters for 24 bytes.
  char hex[2 * sizeof raw + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  entry.token = hex;
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(entry));
  return hex;
}

std::string ParkedAnswers::park(SharedBytes bytes, std::size_t parts, Clock::time_point now) {
  // At least one flag, even for zero parts: with none, take would refuse each index and the answer
  // could only expire.
  return add({{}, std::move(bytes), nullptr, std::vector<bool>(std::max<std::size_t>(parts, 1), false), now + lifetime_});
}

std::string ParkedAnswers::park(FillingAnswer filling, std::size_t parts, Clock::time_point now) {
  return add({{}, std::move(filling.bytes), std::move(filling.filling),
              std::vector<bool>(std::max<std::size_t>(parts, 1), false), now + lifetime_});
}

// Bytes still filling in never expire; their time starts when they are over.
bool ParkedAnswers::expired(const Entry& entry, Clock::time_point now) const {
  if (!entry.filling) return entry.expires <= now;
  auto settled = entry.filling->settled_at();
  // Whichever ends later counts. With a lifetime of 60 s, an answer parked at 0 s and settled at
  // 100 s expires at 160 s; one settled at 5 s but parked at 30 s expires at 90 s.
  return settled && std::max(entry.expires, *settled + lifetime_) <= now;
}

// The caller must hold the mutex and use the iterator before the list changes.
std::vector<ParkedAnswers::Entry>::iterator ParkedAnswers::find(std::string_view token) {
  // Each comparison takes the same time however much of the token matches.
  return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return same_secret(token, e.token); });
}

std::optional<AnswerPart> ParkedAnswers::take(std::string_view token, std::size_t index, Clock::time_point now) {
  SharedBytes released;  // an answer let go of here is freed outside the lock
  std::optional<AnswerPart> part;
  {
    std::lock_guard lock(mutex_);
    auto at = find(token);
    if (at == entries_.end()) return std::nullopt;
    if (expired(*at, now)) {
      released = std::move(at->bytes);
      entries_.erase(at);
      return std::nullopt;
    }
    // The range check comes first, so the flag is never read past the end of the vector.
    if (index >= at->taken.size() || at->taken[index]) return std::nullopt;
    // Set under the same lock as the check, so two fetches racing for one part cannot both get it.
    at->taken[index] = true;
    if (at->filling) {
      // The parts are cut from the length the filling states, not from the size of the bytes.
      part = cut(at->bytes, at->filling->length(), at->taken.size(), index);
      part->filling = at->filling;
    } else {
      part = part_of(at->bytes, at->taken.size(), index);
    }
    // Bytes still filling in stay, so that the page can ask why they failed if they do.
    bool all_taken = std::all_of(at->taken.begin(), at->taken.end(), [](bool t) { return t; });
    bool over_well = !at->filling || (at->filling->settled_at() && !at->filling->failure());
    if (all_taken && over_well) {
      released = std::move(at->bytes);
      entries_.erase(at);
    } else if (all_taken) {
      // The entry itself stays for failure to find. Its flags are all set, so take turns back
      // before it would touch the moved-out bytes; the entry goes once it has expired.
      released = std::move(at->bytes);  // each part holds what it streams
    }
  }
  return part;
}

std::optional<std::string> ParkedAnswers::failure(std::string_view token, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto at = find(token);
  // An expired entry is only passed over here; removing it is left to take and drop_expired.
  if (at == entries_.end() || expired(*at, now) || !at->filling) return std::nullopt;
  return at->filling->failure();
}

std::optional<std::string> answer_failure(ParkedAnswers& answers, std::string_view token_and_failure) {
  auto named = token_and_failure.substr(0, token_and_failure.find_first_of("?#"));
  constexpr std::string_view kFailure = "/failure";
  // The size test also turns away an empty token: "/failure" alone names nothing, while
  // "ab/failure?x" asks for token "ab".
  if (named.size() <= kFailure.size() || !named.ends_with(kFailure)) return std::nullopt;
  return answers.failure(named.substr(0, named.size() - kFailure.size()));
}

std::optional<AnswerPart> take_answer_part(ParkedAnswers& answers, std::string_view token_and_index) {
  auto named = token_and_index.substr(0, token_and_index.find_first_of("?#"));
  auto slash = named.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  auto digits = named.substr(slash + 1);
  std::size_t index = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // The digits must be used up to the end: "ab/2" gives index 2, while "ab/", "ab/2x", "ab/2/3"
  // and a number too large for the type give none.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return answers.take(named.substr(0, slash), index);
}

bool ParkedAnswers::empty() {
  std::lock_guard lock(mutex_);
  return entries_.empty();
}

void ParkedAnswers::drop_expired(Clock::time_point now) {
  std::vector<SharedBytes> released;
  {
    std::lock_guard lock(mutex_);
    // Moves the live entries to the front in their old order, so the expired ones form one tail
    // that can be emptied and erased together.
    auto gone = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return !expired(e, now); });
    for (auto it = gone; it != entries_.end(); ++it) released.push_back(std::move(it->bytes));
    entries_.erase(gone, entries_.end());
  }
  // The bytes are freed here, outside the lock.
}

}  // namespace lmf
