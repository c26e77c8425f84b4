/*
 * Builds one proxy record and reduces it to a yes or no. ie_proxy_config asks the desktop first
 * and turns to the environment variables when the desktop settings are absent or name no proxy;
 * the two sources are not merged. Nothing is cached here, so each call sees the settings as they
 * stand.
 */
#include "platform/proxy_settings.h"

#include <cstdlib>
#include <string_view>

namespace lmf::platform {
namespace {

// Percent-encodes everything but RFC 3986's unreserved characters, so a user name or password
// can stand inside a proxy URL and a proxy list.
std::string encode_userinfo(std::string_view text) {
  // Each other byte becomes "%" and two hex digits: ":" (0x3A) gives "%3A". The loop variable is
  // unsigned so that bytes above 0x7F index the table correctly.
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

std::string host_entry(const DesktopProxySettings::Host& host, std::string_view userinfo) {
  std::string entry = "http://";
  entry += userinfo;
  entry += host.host;
  // Port 0 means none was set; the proxy's default port applies then.
  if (host.port > 0) entry += ":" + std::to_string(host.port);
  return entry;
}

std::string join(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// Treats a variable that is set but empty like an unset one, so the next spelling of the name gets
// its turn.
const char* non_empty(const char* value) { return value && *value ? value : nullptr; }

}  // namespace

std::optional<IeProxyConfig> proxy_config_from_desktop(const DesktopProxySettings& desktop) {
  IeProxyConfig config;
  if (desktop.mode == "auto") {
    // GNOME's automatic mode without a script URL is automatic discovery.
    if (desktop.autoconfig_url.empty()) {
      config.auto_detect = true;
    } else {
      config.auto_config_url = desktop.autoconfig_url;
    }
    return config;
  }
  // None, unlike an empty record, sends ie_proxy_config on to the environment.
  if (desktop.mode != "manual") return std::nullopt;

  std::vector<std::string> entries;
  if (!desktop.http.host.empty()) {
    std::string userinfo;
    if (desktop.use_authentication && !desktop.authentication_user.empty()) {
      userinfo = encode_userinfo(desktop.authentication_user) + ":" +
                 encode_userinfo(desktop.authentication_password) + "@";
    }
    entries.push_back("http=" + host_entry(desktop.http, userinfo));
  }
  if (!desktop.https.host.empty()) entries.push_back("https=" + host_entry(desktop.https, ""));
  // Manual mode with no host at all is still a configuration: an empty static proxy.
  config.proxy = join(entries, ";");
  config.proxy_bypass = join(desktop.ignore_hosts, ";");
  return config;
}

IeProxyConfig proxy_config_from_environment(const EnvironmentLookup& getenv) {
  IeProxyConfig config;
  std::vector<std::string> entries;
  if (const char* http = non_empty(getenv("http_proxy"))) entries.push_back(std::string("http=") + http);
  const char* https = non_empty(getenv("https_proxy"));
  if (!https) https = non_empty(getenv("HTTPS_PROXY"));
  if (https) entries.push_back(std::string("https=") + https);
  const char* all = non_empty(getenv("all_proxy"));
  if (!all) all = non_empty(getenv("ALL_PROXY"));
  if (all) entries.push_back(all);
  // `proxy` stays absent when no variable named one, because should_use_proxy goes by presence and
  // would count an empty text as a proxy.
  if (!entries.empty()) config.proxy = join(entries, ";");

  const char* bypass = non_empty(getenv("no_proxy"));
  if (!bypass) bypass = non_empty(getenv("NO_PROXY"));
  if (bypass) config.proxy_bypass = bypass;
  return config;
}

Result<IeProxyConfig> ie_proxy_config() {
  if (auto desktop = read_desktop_proxy_settings()) {
    if (auto config = proxy_config_from_desktop(*desktop)) return *config;
  }
  return proxy_config_from_environment([](const char* name) { return std::getenv(name); });
}

bool should_use_proxy(const IeProxyConfig& config) {
  return config.auto_detect || config.auto_config_url.has_value() || config.proxy.has_value();
}

bool should_use_proxy() {
  auto config = ie_proxy_config();
  return config.ok() && should_use_proxy(*config);
}

}  // namespace lmf::platform
