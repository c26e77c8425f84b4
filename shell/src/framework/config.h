// The framework's configuration schema: what a program hands it to build its window, page origin
// and services. The program fills it with its own constants; nothing is read from files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lmf {

struct WindowConfig {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";  // relative to the page origin
  std::string title = "Lumenleaf";
  double width = 800, height = 600;
  bool use_https_scheme = false;  // page origin under a secure scheme
  bool drag_drop_enabled = true;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool decorations = true, shadow = true, visible = true, focus = true, focusable = true;
  bool allow_link_preview = true, general_autofill_enabled = true;
  bool center = false, fullscreen = false, maximized = false, transparent = false;
  bool always_on_top = false, always_on_bottom = false, visible_on_all_workspaces = false;
  bool skip_taskbar = false, content_protected = false, incognito = false;
  bool zoom_hotkeys_enabled = false, browser_extensions_enabled = false, javascript_disabled = false;
  std::optional<bool> devtools;  // unset: on in debug builds only
};

struct AssetProtocolConfig {
  bool enabled = false;
  std::vector<std::string> allow, deny;  // "$APPDATA/**"
};

struct SecurityConfig {
  std::optional<std::string> content_security_policy;
  bool isolation = false;
  AssetProtocolConfig asset_protocol;
  bool global_page_api = true;  // inject the bridge object and the services' page scripts
};

struct BuildConfig {
  std::string dev_url;
  std::string frontend_dist;
};

struct BundleConfig {
  std::vector<std::string> icons;
};

struct Config {
  std::string product_name;
  std::string version;  // a semantic version, "6.1.14"; its readers parse it
  std::string identifier;
  std::vector<WindowConfig> windows;
  SecurityConfig security;
  BuildConfig build;
  BundleConfig bundle;
  bool tray_icon = false;
  // One settings block per service, by service name ("deep-link", "updater").
  nlohmann::ordered_json plugins = nlohmann::ordered_json::object();
};

struct PackageInfo {
  std::string name;
  std::string version;
  std::string authors;
  std::string description;
  std::string crate_name;
};

struct Icon {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0, height = 0;
};

}  // namespace lmf
