// Which proxy, if any, carries one request: the static proxy of the settings, else the answer of the
// auto-configuration lookup, else none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/proxy_lookup.h"
#include "platform/proxy_settings.h"

namespace lmf::winhttp {

struct ProxyEndpoint {
  std::string url;  // "scheme://host:port", without credentials
  // Held by the settings for Basic, Digest and NTLM with a password; never sent unasked.
  std::optional<std::string> user;
  std::optional<std::string> password;

  bool operator==(const ProxyEndpoint&) const = default;
};

// The entry of a proxy list that serves URLs of `url_scheme` ("http" or "https"): the first entry
// for that scheme ("https=host:port"), else the first entry for every scheme ("host:port").
// Entries without a port use port 80.
std::optional<ProxyEndpoint> proxy_for_scheme(std::string_view list, std::string_view url_scheme);

// The proxy choice for one request URL.
std::optional<ProxyEndpoint> choose_proxy(const platform::IeProxyConfig& config, std::string_view url,
                                          bool secure, const platform::AutoProxyLookup& lookup);

}  // namespace lmf::winhttp
