/*
 * Works out what the page is told about a download: the announced length, the percentage, and
 * whether it changed enough to be sent.
 */
#include "updater/update_progress.h"

#include <cmath>
#include <limits>

namespace lmf::updater {

std::string installer_too_large_text() { return "Installer too large: the limit is 1 GiB (1073741824 bytes)"; }

nlohmann::ordered_json to_json(const UpdateProgress& p) {
  nlohmann::ordered_json j;
  j["downloaded"] = p.downloaded;
  j["total"] = p.total ? nlohmann::ordered_json(*p.total) : nlohmann::ordered_json(nullptr);
  j["percentage"] = p.percentage;
  return j;
}

std::int32_t progress_percentage(std::uint64_t downloaded, std::uint64_t total) {
  // A zero total needs no branch of its own: 0 of 0 gives NaN, and 5 of 0 gives infinity, which
  // the upper clamp catches. The clamps must precede the cast, because converting an out-of-range
  // double to an integer is undefined.
  double value = static_cast<double>(downloaded) / static_cast<double>(total) * 100.0;
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::optional<std::uint64_t> parse_content_length(std::string_view value) {
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    auto d = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned arithmetic wraps silently. With n at
    // 1844674407370955161, a next digit 5 gives exactly the 64-bit maximum and passes, while 6 is
    // refused.
    if (n > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  return n;
}

std::optional<UpdateProgress> ProgressTracker::advance(std::uint64_t downloaded) {
  if (!total_) return std::nullopt;
  auto percentage = progress_percentage(downloaded, *total_);
  if (percentage == last_) return std::nullopt;
  last_ = percentage;
  return UpdateProgress{downloaded, total_, static_cast<double>(percentage)};
}

}  // namespace lmf::updater
