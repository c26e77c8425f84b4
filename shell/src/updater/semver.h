// Versions as Semantic Versioning 2.0.0 writes them, read strictly, and the order the updater uses
// to decide whether an offered release is newer than the running one.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lmf::updater {

struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;
  std::vector<std::string> build;
};

// Strict: no leading "v", no white space, no missing component, no leading zeros in numbers.
std::optional<Version> parse_version(std::string_view text);

// major.minor.patch, then "-" and the pre-release and "+" and the build metadata when present.
std::string version_text(const Version& version);

// Precedence as Semantic Versioning defines it, and then build metadata: a version without it
// ranks below the same version with it, so a rebuilt release can be offered over its original.
std::strong_ordering compare_versions(const Version& a, const Version& b);

// True only when both texts are versions and the candidate ranks strictly above the current one.
bool is_newer_version(std::string_view current, std::string_view candidate);

}  // namespace lmf::updater
