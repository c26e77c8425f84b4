// What this build of the program asks the update feed for. The feed's manifest carries one
// installer per platform key; this is the only key the program looks up.
#pragma once

#include <string_view>

namespace lmf::updater {

inline constexpr std::string_view kUpdateTarget = "linux";
inline constexpr std::string_view kUpdateArch = "x86_64";
inline constexpr std::string_view kPlatformKey = "linux-x86_64";

}  // namespace lmf::updater
