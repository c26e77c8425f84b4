// The current user's proxy settings as one record, read afresh for every request, and the one
// decision taken from them: whether the machine has a system proxy configuration at all.
//
// The desktop's settings (GSettings org.gnome.system.proxy) come first; when the desktop names no
// proxy, the *_proxy environment variables stand in. Both are mapped onto the shape callers expect
// of the Windows settings, so the HTTP client reads one record whatever the source.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace lmf::platform {

struct IeProxyConfig {
  // A text is present when the settings hold one, even an empty one.
  std::optional<std::string> auto_config_url;
  // A proxy list: entries separated by ";", each "[scheme=][proxy-scheme://][user:password@]host[:port]".
  std::optional<std::string> proxy;
  // Read and carried, never consulted.
  std::optional<std::string> proxy_bypass;
  bool auto_detect = false;

  bool operator==(const IeProxyConfig&) const = default;
};

// What the desktop holds under org.gnome.system.proxy (and its http and https children).
struct DesktopProxySettings {
  struct Host {
    std::string host;
    std::int32_t port = 0;
  };
  std::string mode;  // "none", "manual" or "auto"
  std::string autoconfig_url;
  std::vector<std::string> ignore_hosts;
  Host http;
  Host https;
  bool use_authentication = false;
  std::string authentication_user;
  std::string authentication_password;
};

// Reads one environment variable; null when unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The desktop settings as a proxy configuration; none when the desktop names no proxy (mode
// "none" or anything unknown), so that the environment decides.
std::optional<IeProxyConfig> proxy_config_from_desktop(const DesktopProxySettings& desktop);

// The *_proxy variables as a proxy configuration. Like curl, plain-http traffic only honours the
// lower-case http_proxy (an upper-case HTTP_PROXY can be planted by a CGI-style caller).
IeProxyConfig proxy_config_from_environment(const EnvironmentLookup& getenv);

// org.gnome.system.proxy as it stands now; none when the schema is not installed.
std::optional<DesktopProxySettings> read_desktop_proxy_settings();

// The desktop settings, else the environment of this process.
Result<IeProxyConfig> ie_proxy_config();

// True when the settings name a script, ask for automatic discovery or name a proxy (an empty
// text counts: presence decides). A bypass list alone is no configuration.
bool should_use_proxy(const IeProxyConfig& config);

// The decision on the current settings; unreadable settings count as none.
bool should_use_proxy();

}  // namespace lmf::platform
