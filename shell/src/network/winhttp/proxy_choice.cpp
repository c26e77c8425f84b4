/*
 * Decides which proxy carries a request and turns its list entry into an endpoint. choose_proxy
 * takes a list from the static settings or from the lookup, proxy_for_scheme picks one entry of
 * it, and parse_entry separates credentials from the address. No result means no proxy.
 */
#include "network/winhttp/proxy_choice.h"

#include <vector>

#include "network/winhttp/response_headers.h"

namespace lmf::winhttp {
namespace {

std::vector<std::string_view> list_entries(std::string_view list) {
  std::vector<std::string_view> entries;
  std::size_t start = 0;
  // Runs one step past the end so that the last entry is closed like the others; runs of
  // separators give no empty entries.
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i == list.size() || list[i] == ';' || list[i] == ' ' || list[i] == '\t') {
      if (i > start) entries.push_back(list.substr(start, i - start));
      start = i + 1;
    }
  }
  return entries;
}

bool is_scheme_word(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only "%" with two hex digits is decoded: "%40" gives 4 * 16 + 0 = 64, "@". Anything else
    // stays as written.
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "[proxy-scheme://][user[:password]@]host[:port][/]" as an endpoint.
std::optional<ProxyEndpoint> parse_entry(std::string_view value) {
  std::string scheme = "http";
  if (auto separator = value.find("://"); separator != std::string_view::npos) {
    scheme = std::string(value.substr(0, separator));
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    value.remove_prefix(separator + 3);
  }
  while (value.ends_with('/')) value.remove_suffix(1);

  ProxyEndpoint endpoint;
  // The last "@" ends the credentials, so a password may itself contain an unescaped "@".
  if (auto at = value.rfind('@'); at != std::string_view::npos) {
    std::string_view userinfo = value.substr(0, at);
    value.remove_prefix(at + 1);
    auto colon = userinfo.find(':');
    // Without a colon the whole userinfo is the user, and the password stays unset rather than
    // empty.
    endpoint.user = percent_decode(userinfo.substr(0, colon));
    if (colon != std::string_view::npos) endpoint.password = percent_decode(userinfo.substr(colon + 1));
  }
  if (value.empty()) return std::nullopt;

  // A port follows the last ":" unless that colon sits inside an IPv6 literal.
  auto colon = value.rfind(':');
  // "[::1]:8080" has its last colon after the "]", so 8080 is the port; in "[::1]" a "]" follows
  // the last colon, so there is none and ":80" is added.
  bool has_port = colon != std::string_view::npos && value.find(']', colon) == std::string_view::npos &&
                  (value.front() != '[' || value.rfind(']') < colon);
  endpoint.url = scheme + "://" + std::string(value);
  if (!has_port) endpoint.url += ":80";
  return endpoint;
}

}  // namespace

std::optional<ProxyEndpoint> proxy_for_scheme(std::string_view list, std::string_view url_scheme) {
  std::optional<std::string_view> for_scheme;
  std::optional<std::string_view> for_all;
  for (std::string_view entry : list_entries(list)) {
    auto equals = entry.find('=');
    // The word before "=" must be all letters, so "user:p=x@host:80" is not taken for a scheme
    // entry. An entry for another scheme is passed over, not used as a general one.
    if (equals != std::string_view::npos && is_scheme_word(entry.substr(0, equals))) {
      if (!for_scheme && equals_ignoring_ascii_case(entry.substr(0, equals), url_scheme)) {
        for_scheme = entry.substr(equals + 1);
      }
    } else if (!for_all) {
      for_all = entry;
    }
  }
  if (for_scheme) return parse_entry(*for_scheme);
  if (for_all) return parse_entry(*for_all);
  return std::nullopt;
}

std::optional<ProxyEndpoint> choose_proxy(const platform::IeProxyConfig& config, std::string_view url,
                                          bool secure, const platform::AutoProxyLookup& lookup) {
  std::string_view scheme = secure ? "https" : "http";
  // A static list settles the matter even when none of its entries fits: the lookup is then not
  // asked.
  if (config.proxy && !config.proxy->empty()) return proxy_for_scheme(*config.proxy, scheme);
  if (config.auto_config_url || config.auto_detect) {
    platform::AutoProxyQuery query{std::string(url), config.auto_config_url, config.auto_detect};
    // A failed or empty lookup is not reported; the request simply gets no proxy.
    if (auto answer = lookup(query); answer && !answer->empty()) return proxy_for_scheme(*answer, scheme);
  }
  return std::nullopt;
}

}  // namespace lmf::winhttp
