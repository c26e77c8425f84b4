#include "framework/services/opener.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <optional>

#include "framework/permissions.h"
#include "platform/file_mask.h"

namespace lmf {

namespace {

using nlohmann::json;

// Every link of our page to the web, to mail or to a telephone goes to the desktop, whatever its
// target or the keys held: loaded in the window it would replace the program, with no way back.
// Links of the page's own origin (the router's) and of other schemes are left to the page.
constexpr std::string_view kLinkClickScript = R"JS((() => {
  const shell = window.__LMF_SHELL__;
  if (!shell) return;
  const outside = new Set(['http:', 'https:', 'mailto:', 'tel:']);
  const follow = (event) => {
    // A middle click comes as auxclick; the right button opens the context menu.
    if (event.defaultPrevented || event.button > 1) return;
    const link = event.target instanceof Element ? event.target.closest('a[href], area[href]') : null;
    if (!link) return;
    let url;
    try {
      url = new URL(link.getAttribute('href'), document.baseURI);
    } catch {
      return;
    }
    if (!outside.has(url.protocol)) return;
    event.preventDefault();
    const web = url.protocol === 'http:' || url.protocol === 'https:';
    const sent = web ? shell.invoke('plugin:opener|open_url', { url: url.href }) : shell.invoke('plugin:shell|open', { path: url.href });
    sent.catch((error) => console.error(error));
  };
  window.addEventListener('click', follow);
  window.addEventListener('auxclick', follow);
})();
)JS";

std::optional<std::string> scheme_of(std::string_view url) {
  char* scheme = g_uri_parse_scheme(std::string(url).c_str());
  if (scheme == nullptr) return std::nullopt;
  std::string text = scheme;
  g_free(scheme);
  for (auto& c : text) c = g_ascii_tolower(c);
  return text;
}

// An entry admits the URL when its pattern matches and its "app" is the one asked for (none for
// the default application).
bool admitted(const std::vector<json>& entries, std::string_view url, const std::optional<std::string>& with) {
  for (const auto& entry : entries) {
    if (!entry.is_object() || !entry.contains("url") || !entry.at("url").is_string()) continue;
    std::optional<std::string> app;
    if (entry.contains("app") && entry.at("app").is_string()) app = entry.at("app").get<std::string>();
    if (app == with && glob_match(entry.at("url").get<std::string>(), url, '/')) return true;
  }
  return false;
}

// Hands the link to the desktop's default application for its scheme; on the main thread.
void launch(const AppHandle& app, std::string url, Responder responder) {
  app.post_to_main([url = std::move(url), responder = std::move(responder)] {
    if (auto opened = open_with_desktop(url); !opened) return responder.reject(opened.error());
    responder.resolve(nullptr);
  });
}

void user_mask_in_child(gpointer) { platform::use_user_mask_in_child(); }

}  // namespace

// The program started for a link is the user's, not ours: it keeps the user's own file mask, not
// the private one this process writes its own files with.
Status open_with_desktop(const std::string& url) {
  GError* error = nullptr;
  bool opened = false;
  auto scheme = scheme_of(url);
  GAppInfo* handler = scheme ? g_app_info_get_default_for_uri_scheme(scheme->c_str()) : nullptr;
  if (handler != nullptr && G_IS_DESKTOP_APP_INFO(handler)) {
    GList uris{const_cast<char*>(url.c_str()), nullptr, nullptr};
    opened = g_desktop_app_info_launch_uris_as_manager(G_DESKTOP_APP_INFO(handler), &uris, nullptr, G_SPAWN_SEARCH_PATH,
                                                       user_mask_in_child, nullptr, nullptr, nullptr, &error);
  } else {
    opened = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
  }
  if (handler != nullptr) g_object_unref(handler);
  if (!opened) {
    std::string text = error ? error->message : "no application opens it";
    if (error) g_error_free(error);
    return fail("Failed to open URL: " + text);
  }
  return ok();
}

bool web_link(std::string_view url) {
  auto scheme = scheme_of(url);
  return scheme && (*scheme == "http" || *scheme == "https");
}

bool openable_link(std::string_view url) {
  auto scheme = scheme_of(url);
  return scheme && (*scheme == "http" || *scheme == "https" || *scheme == "mailto" || *scheme == "tel");
}

std::string OpenerService::page_script() const { return std::string(kLinkClickScript); }

void OpenerService::handle(const AppHandle& app, std::string_view command, Invoke invoke) {
  if (command != "open_url") return invoke.responder.reject("Command plugin:opener|" + std::string(command) + " not found");
  auto url = invoke.args.get<std::string>("url");
  if (!url) return invoke.responder.reject(url.error());
  auto with = invoke.args.get<std::optional<std::string>>("with");
  if (!with) return invoke.responder.reject(with.error());
  bool denied = admitted(invoke.scope.deny, *url, *with);
  if (!openable_link(*url) || denied || !admitted(invoke.scope.allow, *url, *with)) {
    return invoke.responder.reject("Not allowed to open url " + *url);
  }
  // "inAppBrowser" is a mobile view; on the desktop the default browser serves.
  launch(app, *url, invoke.responder);
}

void ProcessShellService::handle(const AppHandle& app, std::string_view command, Invoke invoke) {
  if (command != "open") return invoke.responder.reject("The process shell only opens links");
  auto path = invoke.args.get<std::string>("path");
  if (!path) return invoke.responder.reject(path.error());
  if (!openable_link(*path)) return invoke.responder.reject("Not allowed to open path " + *path);
  launch(app, *path, invoke.responder);
}

}  // namespace lmf
