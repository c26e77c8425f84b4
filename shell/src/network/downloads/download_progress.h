// The download-progress event: what it carries and when each road sends it. Events go out only
// when the response announced its length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lmf::downloads {

inline constexpr const char* progress_event = "download-progress";

struct DownloadProgress {
  std::uint64_t bytes_received = 0;
  std::optional<std::uint64_t> total_bytes;
  double percentage = 0;
  // Added to the record so a page that runs two downloads can tell their events apart.
  std::string id;
};

// {"bytes_received":..,"total_bytes":..,"percentage":..,"id":..} in that order.
nlohmann::ordered_json to_json(const DownloadProgress& progress);

// received / total × 100, not clamped: more bytes than announced give more than 100.
double exact_percentage(std::uint64_t received, std::uint64_t total);

// The exact value truncated toward zero into 32 bits (clamped at the ends; not a number gives 0).
std::int32_t whole_percentage(std::uint64_t received, std::uint64_t total);

// Lets an event through when the whole-number percentage differs from the last one let through;
// the first counted piece always passes.
class PercentGate {
 public:
  bool changed(std::int32_t whole) {
    if (whole == last_) return false;
    last_ = whole;
    return true;
  }

 private:
  std::int32_t last_ = -1;
};

}  // namespace lmf::downloads
