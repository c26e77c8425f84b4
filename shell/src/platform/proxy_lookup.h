// The proxy for one URL under a proxy auto-configuration script or automatic discovery (WPAD).
//
// libproxy evaluates the script. It reads its configuration from the environment of the process
// it runs in, so each lookup runs in a small helper program started with exactly the script URL
// (or discovery) that our own settings name, instead of whatever libproxy would read itself.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lmf::platform {

struct AutoProxyQuery {
  std::string url;                             // the whole request URL
  std::optional<std::string> auto_config_url;  // takes precedence over discovery when present
  bool auto_detect = false;
};

// The proxy text for the URL ("http://host:port", "socks5://host:port"); none means a direct
// connection, which is also the answer when the lookup fails.
using AutoProxyLookup = std::function<std::optional<std::string>(const AutoProxyQuery&)>;

// A lookup through the helper program at `helper`, ended after `limit`.
AutoProxyLookup libproxy_lookup(std::filesystem::path helper,
                                std::chrono::milliseconds limit = std::chrono::seconds(15));

// The helper installed beside the running program.
std::filesystem::path default_proxy_lookup_helper();

}  // namespace lmf::platform
