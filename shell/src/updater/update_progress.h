// Progress of the installer download as the page sees it (`update-progress`), and the rules both
// transports share: the announced length, the whole-number percentage, and the size cap.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lmf::updater {

// The whole installer is held in memory until it is verified; nothing larger is accepted.
inline constexpr std::uint64_t kInstallerSizeLimit = std::uint64_t{1} << 30;
std::string installer_too_large_text();

struct UpdateProgress {
  std::uint64_t downloaded = 0;
  std::optional<std::uint64_t> total;
  double percentage = 0;
};

nlohmann::ordered_json to_json(const UpdateProgress& progress);

// downloaded ÷ total × 100 truncated toward zero, clamped to 32 bits; not-a-number gives 0.
std::int32_t progress_percentage(std::uint64_t downloaded, std::uint64_t total);

// A `content-length` value: decimal digits after at most one "+", fitting in 64 bits.
std::optional<std::uint64_t> parse_content_length(std::string_view value);

// Says when to send an event: only with a known total, and only when the whole-number percentage
// differs from the last one sent (so the first piece always sends one).
class ProgressTracker {
 public:
  explicit ProgressTracker(std::optional<std::uint64_t> total) : total_(total) {}
  std::optional<UpdateProgress> advance(std::uint64_t downloaded);

 private:
  std::optional<std::uint64_t> total_;
  std::int32_t last_ = -1;
};

}  // namespace lmf::updater
