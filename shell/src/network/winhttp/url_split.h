// Splits a request URL into what a connection needs, by plain text rules and no URL library:
// scheme, host, port and the path with its query, unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace lmf::winhttp {

struct UrlParts {
  bool secure = false;  // https
  std::string host;     // may be empty; an IPv6 literal keeps its brackets
  std::uint16_t port = 0;
  std::string path;     // from the first "/" after the host, query and fragment included; "/" when none

  bool operator==(const UrlParts&) const = default;
};

Result<UrlParts> split_url(std::string_view url);

// A decimal number from 0 to 65535 with an optional single leading "+".
std::optional<std::uint16_t> parse_port(std::string_view text);

}  // namespace lmf::winhttp
