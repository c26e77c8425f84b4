/*
 * Parses versions of the form major.minor.patch with optional pre-release and build parts, and
 * orders them to tell whether a candidate is newer. parse_version cuts the text into its parts and
 * gives nothing if one of them is malformed. compare_versions goes through the numbers, then the
 * pre-release, then the build metadata. Build metadata counts here, unlike in semantic
 * versioning's own precedence: 1.0.0+2 ranks above 1.0.0+1.
 */
#include "updater/semver.h"

#include <algorithm>
#include <tuple>

namespace lmf::updater {
namespace {

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// Gives at least one part and keeps empty ones: "1..2" becomes "1", "" and "2", and the callers'
// checks then refuse the empty part.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto dot = s.find('.');
    parts.push_back(s.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    s.remove_prefix(dot + 1);
  }
}

std::optional<std::uint64_t> parse_number(std::string_view s) {
  if (!is_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    auto d = static_cast<std::uint64_t>(c - '0');
    // Asks before multiplying whether n * 10 + d still fits. With n = 1844674407370955161 a final
    // 5 gives exactly UINT64_MAX and passes, while a 6 lowers the bound to ...160 and is refused.
    if (n > (UINT64_MAX - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  return n;
}

std::optional<std::vector<std::string>> parse_identifiers(std::string_view s, bool numeric_without_zeros) {
  std::vector<std::string> out;
  for (auto part : split_dots(s)) {
    if (!is_identifier(part)) return std::nullopt;
    // Set for pre-releases, where "01" is refused but "0" and "0a" pass; build metadata may hold
    // "001".
    if (numeric_without_zeros && is_digits(part) && part.size() > 1 && part[0] == '0') return std::nullopt;
    out.emplace_back(part);
  }
  return out;
}

// Digit strings of any length compared by value; equal values written with more leading zeros
// rank higher, so that the order stays total.
std::strong_ordering compare_numeric(std::string_view a, std::string_view b) {
  auto strip = [](std::string_view s) {
    auto first = s.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : s.substr(first);
  };
  auto va = strip(a), vb = strip(b);
  // Without leading zeros the longer number is the larger, so "10" beats "9" with no conversion
  // that could overflow. Zero strips to an empty string and ranks below the rest.
  if (auto c = va.size() <=> vb.size(); c != 0) return c;
  if (auto c = va.compare(vb) <=> 0; c != 0) return c;
  // "007" and "7" are equal in value; the lengths 3 and 1 put "007" higher.
  return a.size() <=> b.size();
}

std::strong_ordering compare_identifiers(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    // Numeric identifiers rank below those with letters or dashes, so "1" comes before "alpha".
    bool na = is_digits(a[i]), nb = is_digits(b[i]);
    std::strong_ordering c = na && nb ? compare_numeric(a[i], b[i])
                             : na     ? std::strong_ordering::less
                             : nb     ? std::strong_ordering::greater
                                      : a[i].compare(b[i]) <=> 0;
    if (c != 0) return c;
  }
  // With all shared identifiers equal the longer list wins: alpha.1 ranks above alpha.
  return a.size() <=> b.size();
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  std::string_view build, pre;
  bool has_build = false, has_pre = false;
  // The build part must come off first, since it may contain dashes: in "1.2.3+b-7" a search for
  // the dash first would find a pre-release that is not there.
  if (auto plus = text.find('+'); plus != std::string_view::npos) {
    build = text.substr(plus + 1);
    text = text.substr(0, plus);
    has_build = true;
  }
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    pre = text.substr(dash + 1);
    text = text.substr(0, dash);
    has_pre = true;
  }
  auto core = split_dots(text);
  if (core.size() != 3) return std::nullopt;
  Version v;
  auto major = parse_number(core[0]), minor = parse_number(core[1]), patch = parse_number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  // Tests the flag and not the text, so that "1.2.3-", with an empty pre-release, reaches
  // parse_identifiers and is refused.
  if (has_pre) {
    auto ids = parse_identifiers(pre, true);
    if (!ids) return std::nullopt;
    v.pre_release = std::move(*ids);
  }
  if (has_build) {
    auto ids = parse_identifiers(build, false);
    if (!ids) return std::nullopt;
    v.build = std::move(*ids);
  }
  return v;
}

std::string version_text(const Version& v) {
  auto join = [](const std::vector<std::string>& ids) {
    std::string s;
    for (const auto& id : ids) s += (s.empty() ? "" : ".") + id;
    return s;
  };
  std::string s = std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
  if (!v.pre_release.empty()) s += "-" + join(v.pre_release);
  if (!v.build.empty()) s += "+" + join(v.build);
  return s;
}

std::strong_ordering compare_versions(const Version& a, const Version& b) {
  if (auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); c != 0) return c;
  // A release ranks above its own pre-releases, 1.0.0 above 1.0.0-rc.1. compare_identifiers would
  // put the empty list lowest, so this case is settled before it.
  if (a.pre_release.empty() != b.pre_release.empty())
    return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  if (auto c = compare_identifiers(a.pre_release, b.pre_release); c != 0) return c;
  // Build metadata: absent ranks below present; a prefix list ranks below the longer list.
  return compare_identifiers(a.build, b.build);
}

bool is_newer_version(std::string_view current, std::string_view candidate) {
  auto cur = parse_version(current);
  auto cand = parse_version(candidate);
  // A version that cannot be parsed, on either side, counts as not newer, as does an equal one.
  // From "1.2.0" to "1.10.0" is newer, because 10 and 2 are compared as numbers.
  return cur && cand && compare_versions(*cand, *cur) > 0;
}

}  // namespace lmf::updater
