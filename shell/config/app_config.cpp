#include "app_config.h"

#include <stdexcept>
#include <string>

#include "build_settings.h"
#include "permission_set.h"

namespace lmf::config {

namespace {

WindowConfig main_window() {
  WindowConfig w;
  w.label = "main";
  w.create = true;
  w.url = "index.html";
  w.title = std::string(kProductName);
  w.width = 800;
  w.height = 600;
  w.use_https_scheme = true;
  // Everything else keeps the framework's defaults (config.h), which are the program's flags:
  // an ordinary framed, resizable, focused window that keeps its storage between runs.
  return w;
}

nlohmann::ordered_json plugin_settings() {
  using nlohmann::ordered_json;
  std::string feed = std::string(build_settings::kApiOrigin) +
                     "/api/lmf/v14/desktopUpdate?brand=lumenleaf&target={{target}}-{{arch}}"
                     "&currentVersion={{current_version}}";
  ordered_json read_prefixes = ordered_json::array({"/read", "/native"});
  ordered_json plugins = ordered_json::object();
  plugins["deep-link"] = {
      {"desktop", {{"schemes", desktop_schemes(build_settings::kCoBrandBuild)}}},
      {"mobile", ordered_json::array({
                     {{"host", build_settings::kWebAppHost}, {"pathPrefix", read_prefixes}},
                     {{"host", build_settings::kWebAppTestHost}, {"pathPrefix", read_prefixes}},
                 })},
  };
  plugins["updater"] = {
      {"endpoints", ordered_json::array({feed})},
      {"pubkey", build_settings::kUpdaterPubkey},
      {"windows", {{"installMode", "passive"}}},
  };
  return plugins;
}

}  // namespace

std::array<std::string_view, 4> reader_link_hosts() {
  return {build_settings::kWebAppHost, build_settings::kWebAppTestHost, build_settings::kCoBrandHost,
          build_settings::kCoBrandTestHost};
}

std::vector<std::string> desktop_schemes(bool co_brand_build) {
  std::vector<std::string> schemes{"lumenleaf", std::string(kIdentifier)};
  if (co_brand_build) schemes.emplace_back(kCoBrandCallbackScheme);
  return schemes;
}

Context build_context(const PageFiles& pages) {
  Context context;
  Config& c = context.config;
  c.product_name = std::string(kProductName);
  c.version = std::string(kVersion);
  c.identifier = std::string(kIdentifier);
  c.windows = {main_window()};
  // Every script in the top frame can call the bridge (SQL, HTTP with its cookies, files), so only the
  // page's own script files run there: no inline script or handler, no outside script, no eval.
  // Frames, styles and connections stay open for books, media and the servers.
  c.security.content_security_policy = "script-src 'self'";
  c.security.isolation = false;
  c.security.asset_protocol.enabled = true;
  // Only the book and media file cache reaches the page by URL: the database, the cookie store and
  // the window state beside it in the application-data folder stay out of the asset protocol's reach.
  c.security.asset_protocol.allow = {"$APPDATA/lumenleaf/**"};
  c.security.global_page_api = true;
  c.build.dev_url = "https://localhost:4200";
  c.build.frontend_dist = "../dist/apps/reader-wrapper";
  c.bundle.icons = {"icons/favicon.png", "icons/favicon-32x32.png", "icons/favicon.icns", "icons/favicon.ico"};
  c.tray_icon = false;
  c.plugins = plugin_settings();

  context.page_files = &pages;
  // There is no window icon resource in a Linux executable; the window keeps the desktop's icon.
  context.default_icon = std::nullopt;

  context.package.name = std::string(kProductName);
  context.package.version = std::string(kVersion);
  context.package.authors = "Lumenleaf";
  context.package.description = std::string(kProductName) + " - digital reading for schools";
  context.package.crate_name = "app";

  context.permissions = std::make_shared<ResolvedAuthority>(main_window_permissions());
  context.page_script_order = {"deep-link", "fs",      "http",    "opener",      "os",
                               "shell",     "sql",     "updater", "window-state"};
  return context;
}

}  // namespace lmf::config
