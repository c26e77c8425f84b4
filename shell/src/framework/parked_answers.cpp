#include "framework/parked_answers.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "framework/bridge_messages.h"

namespace lmf {

AnswerPart part_of(SharedBytes bytes, std::size_t parts, std::size_t index) {
  std::size_t size = bytes->size();
  std::size_t longest = parts == 0 ? size : (size + parts - 1) / parts;
  std::size_t offset = std::min(size, index * longest);
  return {std::move(bytes), offset, std::min(longest, size - offset)};
}

std::string ParkedAnswers::park(SharedBytes bytes, std::size_t parts, Clock::time_point now) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  unsigned char raw[24];
  randombytes_buf(raw, sizeof raw);
  char hex[2 * sizeof raw + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  std::lock_guard lock(mutex_);
  entries_.push_back({hex, std::move(bytes), std::vector<bool>(std::max<std::size_t>(parts, 1), false), now + lifetime_});
  return hex;
}

std::optional<AnswerPart> ParkedAnswers::take(std::string_view token, std::size_t index, Clock::time_point now) {
  SharedBytes released;  // an answer let go of here is freed outside the lock
  std::optional<AnswerPart> part;
  {
    std::lock_guard lock(mutex_);
    // Each comparison takes the same time however much of the token matches.
    auto at = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return same_secret(token, e.token); });
    if (at == entries_.end()) return std::nullopt;
    if (at->expires <= now) {
      released = std::move(at->bytes);
      entries_.erase(at);
      return std::nullopt;
    }
    if (index >= at->taken.size() || at->taken[index]) return std::nullopt;
    at->taken[index] = true;
    part = part_of(at->bytes, at->taken.size(), index);
    if (std::all_of(at->taken.begin(), at->taken.end(), [](bool t) { return t; })) entries_.erase(at);
  }
  return part;
}

std::optional<AnswerPart> take_answer_part(ParkedAnswers& answers, std::string_view token_and_index) {
  auto named = token_and_index.substr(0, token_and_index.find_first_of("?#"));
  auto slash = named.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  auto digits = named.substr(slash + 1);
  std::size_t index = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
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
    auto gone = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.expires > now; });
    for (auto it = gone; it != entries_.end(); ++it) released.push_back(std::move(it->bytes));
    entries_.erase(gone, entries_.end());
  }
  // The bytes are freed here, outside the lock.
}

}  // namespace lmf
