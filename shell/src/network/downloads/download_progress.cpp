/*
 * Turns byte counts into progress events and decides which are worth sending. While pieces arrive,
 * an event goes out only when the whole percentage changes; at the end one more follows if the
 * last event's count is out of date. Without a known total there are no events.
 */
#include "network/downloads/download_progress.h"

#include <cmath>
#include <limits>

namespace lmf::downloads {

nlohmann::ordered_json to_json(const DownloadProgress& progress) {
  nlohmann::ordered_json json;
  json["bytes_received"] = progress.bytes_received;
  json["total_bytes"] = progress.total_bytes ? nlohmann::ordered_json(*progress.total_bytes) : nlohmann::ordered_json();
  json["percentage"] = progress.percentage;
  json["id"] = progress.id;
  return json;
}

double exact_percentage(std::uint64_t received, std::uint64_t total) {
  return static_cast<double>(received) / static_cast<double>(total) * 100.0;
}

std::int32_t whole_percentage(std::uint64_t received, std::uint64_t total) {
  double exact = exact_percentage(received, total);
  // A total of 0 gives NaN for 0 bytes, hence 0, and infinity for more, which the next test caps.
  if (std::isnan(exact)) return 0;
  if (exact >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (exact <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(exact);
}

DownloadProgress ProgressPacer::event(std::uint64_t received) {
  last_sent_ = received;
  double percentage = exact_ ? exact_percentage(received, *total_) : whole_percentage(received, *total_);
  return {received, total_, percentage, id_};
}

std::optional<DownloadProgress> ProgressPacer::after_piece(std::uint64_t received) {
  if (!total_) return std::nullopt;
  std::int32_t whole = whole_percentage(received, *total_);
  // Of 1000 bytes, 10 and 19 are both 1 percent, so the second sends nothing.
  if (whole == last_whole_) return std::nullopt;
  last_whole_ = whole;
  return event(received);
}

std::optional<DownloadProgress> ProgressPacer::at_end(std::uint64_t received) {
  // Nothing at the end of a body that had no piece.
  if (!total_ || !last_sent_ || *last_sent_ == received) return std::nullopt;
  return event(received);
}

}  // namespace lmf::downloads
