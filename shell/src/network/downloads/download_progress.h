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

// When a download sends download-progress: after a piece whose whole-number percentage differs from
// the last one sent (the first counted piece always sends), and once at the end of the body when its
// last piece sent none, so the page always hears where the body ended. A body without an announced
// length, or without a piece, sends nothing. `exact` sends the exact percentage, else the whole
// number. One event per piece would cost a file download most of its time in messages to the page.
class ProgressPacer {
 public:
  ProgressPacer(std::optional<std::uint64_t> total, bool exact, std::string id)
      : total_(total), exact_(exact), id_(std::move(id)) {}

  // The event due once `received` bytes of the body are in, if any.
  std::optional<DownloadProgress> after_piece(std::uint64_t received);
  // The event due once the body is complete at `received` bytes, if any.
  std::optional<DownloadProgress> at_end(std::uint64_t received);

 private:
  DownloadProgress event(std::uint64_t received);

  std::optional<std::uint64_t> total_;
  bool exact_;
  std::string id_;
  std::int32_t last_whole_ = -1;
  std::optional<std::uint64_t> last_sent_;
};

}  // namespace lmf::downloads
