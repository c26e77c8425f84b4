/*
 * Splits a URL by searching for marks in the text, without unescaping or normalising anything. The
 * scheme sets the security flag and default port, the first "/" after it ends the host part, and a
 * port found there replaces the default once parse_port accepts it.
 */
#include "network/winhttp/url_split.h"

#include <optional>

#include "network/winhttp/response_headers.h"
#include "platform/input_excerpt.h"

namespace lmf::winhttp {

std::optional<std::uint16_t> parse_port(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    // Tested after each digit, so the value never exceeds 65535 before the next multiplication and
    // cannot overflow: "65536" reaches 6553, then 65536, and is refused.
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

Result<UrlParts> split_url(std::string_view url) {
  auto separator = url.find("://");
  if (separator == std::string_view::npos) return fail("Invalid URL (no scheme): " + excerpt(url));

  UrlParts parts;
  std::string_view scheme = url.substr(0, separator);
  if (equals_ignoring_ascii_case(scheme, "http")) {
    parts.port = 80;
  } else if (equals_ignoring_ascii_case(scheme, "https")) {
    parts.secure = true;
    parts.port = 443;
  } else {
    return fail("Unsupported URL scheme: " + std::string(scheme));
  }

  std::string_view rest = url.substr(separator + 3);
  auto slash = rest.find('/');
  // Without a slash the count is npos, which takes the whole rest.
  std::string_view host_part = rest.substr(0, slash);
  parts.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));

  // An IPv6 literal keeps its brackets and may be followed by ":port".
  std::size_t port_colon = std::string_view::npos;
  if (host_part.starts_with('[') && host_part.find(']') != std::string_view::npos) {
    auto close = host_part.find(']');
    std::string_view after = host_part.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return fail("Invalid port in URL: " + excerpt(url));
      // In "[::1]:8080" the bracket closes at 4 and the port colon is at 5; colons inside the
      // brackets are never taken for it.
      port_colon = close + 1;
    }
  } else {
    port_colon = host_part.rfind(':');
  }

  if (port_colon == std::string_view::npos) {
    parts.host = std::string(host_part);
    return parts;
  }
  // A colon with nothing after it fails here rather than falling back to the default port.
  auto port = parse_port(host_part.substr(port_colon + 1));
  if (!port) return fail("Invalid port in URL: " + excerpt(url));
  parts.port = *port;
  parts.host = std::string(host_part.substr(0, port_colon));
  return parts;
}

}  // namespace lmf::winhttp
