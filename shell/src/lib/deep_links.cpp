/*
 * Sorts link texts into classes and acts on them along three paths: the first start's arguments,
 * URLs delivered while running, and a second start's arguments. Each path stores a reader link in
 * the shared pending slot, and the two running paths also emit it as an event. Sign-in callbacks
 * are emitted on the running paths but never stored. Setup scans the arguments before it registers
 * the schemes and the delivery handler.
 */
#include "lib/deep_links.h"

#include <glib.h>

#include <array>
#include <cstdio>

#include "app_config.h"
#include "framework/services/deep_link.h"
#include "lib/shared_state.h"

namespace lmf {

namespace {

constexpr std::array<std::string_view, 4> kCustomSchemes = {"lumenleaf://", "nuxe://", "lumenleaf-test://",
                                                            "nuxe-test://"};
constexpr std::array<std::string_view, 2> kSignInCallbacks = {"com.lumenleaf.nativeapp://", "com.nuxe.ebooks://"};

// Compares byte for byte, so case counts; delivered URLs have had their scheme lower-cased by
// normalised_url before they get here.
bool starts_with_any(std::string_view text, const auto& prefixes) {
  for (std::string_view prefix : prefixes) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

// Diagnostics are whole fixed lines; no link ever goes into one.
void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// The format must hold exactly one %zu, as it goes to printf with the count as its single
// argument.
void say_count(const char* format, std::size_t count) {
  std::printf(format, count);
  std::printf("\n");
  std::fflush(stdout);
}

void announce(const AppHandle& app, std::string_view event, const std::string& link) {
  (void)app.emit(event, nlohmann::json(link));  // a failure to emit changes nothing
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = g_ascii_tolower(c);
  return lower;
}

}  // namespace

bool is_reader_deep_link(std::string_view text) {
  auto separator = text.find("://");
  if (separator == std::string_view::npos) return false;
  std::string_view scheme = text.substr(0, separator);
  std::string_view rest = text.substr(separator + 3);
  // Everything up to the first of these counts as host, so a port or user part stays in the text
  // compared with the known hosts.
  auto host_end = rest.find_first_of("/?#");
  std::string_view host = rest.substr(0, host_end);
  std::string_view path;
  // A host ended by "?" or "#" leaves the path empty, so "/read/" inside a query or fragment
  // cannot make a reader link.
  if (host_end != std::string_view::npos && rest[host_end] == '/') path = rest.substr(host_end);

  if (starts_with_any(text, kCustomSchemes)) return path.starts_with("/read/");
  if (scheme != "https") return false;
  std::string lower_host = ascii_lower(host);
  for (std::string_view known : config::reader_link_hosts()) {
    if (lower_host == known) return path.starts_with("/read/") || path.starts_with("/native/read/");
  }
  return false;
}

// Reader links must be tested first: they can share the custom schemes with app links and would
// otherwise be classed as those. With app_links_count false, a custom-scheme link that is no
// reader link becomes `other`.
LinkClass classify_link(std::string_view text, bool app_links_count) {
  if (is_reader_deep_link(text)) return LinkClass::reader_link;
  if (starts_with_any(text, kSignInCallbacks)) return LinkClass::sign_in_callback;
  if (app_links_count && starts_with_any(text, kCustomSchemes)) return LinkClass::app_link;
  return LinkClass::other;
}

std::optional<std::string> normalised_url(std::string_view text) {
  std::string owned(text);
  GUri* uri = g_uri_parse(owned.c_str(), GUriFlags(G_URI_FLAGS_SCHEME_NORMALIZE | G_URI_FLAGS_ENCODED), nullptr);
  if (uri == nullptr) return std::nullopt;
  std::string scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  // The special schemes' hosts are names, compared without case; other schemes keep theirs.
  static constexpr std::array<std::string_view, 6> special = {"http", "https", "ws", "wss", "ftp", "file"};
  std::string normal_host = host != nullptr ? host : "";
  bool is_special = false;
  for (auto s : special) is_special = is_special || scheme == s;
  if (is_special) normal_host = ascii_lower(normal_host);
  // A missing host is passed as null, not as empty text, because GLib writes "//" for any host
  // that is not null.
  GUri* rebuilt = g_uri_build_with_user(g_uri_get_flags(uri), scheme.c_str(), g_uri_get_user(uri),
                                        g_uri_get_password(uri), g_uri_get_auth_params(uri),
                                        host != nullptr ? normal_host.c_str() : nullptr, g_uri_get_port(uri),
                                        g_uri_get_path(uri), g_uri_get_query(uri), g_uri_get_fragment(uri));
  char* serialised = g_uri_to_string(rebuilt);
  std::string result = serialised;
  g_free(serialised);
  g_uri_unref(rebuilt);
  g_uri_unref(uri);
  return result;
}

// Stores at most one link for the page to fetch with get_pending_deep_link and emits nothing. Any
// failure returned below leaves the delivery handler unset.
Status setup_deep_links(const AppHandle& app) {
  const auto& args = app.launch_args();
  say_count("Cold start (%zu args)", args.size());
  for (const auto& arg : args) {
    LinkClass kind = classify_link(arg, false);
    if (kind == LinkClass::reader_link) {
      say("Found a URL in cold start args");
      say("Storing reader deep link for frontend retrieval");
      store_pending_deep_link(PENDING_DEEP_LINK(), arg);
      break;
    }
    if (kind == LinkClass::sign_in_callback) {
      // A sign-in callback at cold start belongs to no sign-in of this run.
      say("Found a URL in cold start args");
      break;
    }
  }

  // The cast gives null both when no service has this name and when the one found is of another
  // type.
  auto* service = dynamic_cast<DeepLinkService*>(app.find_service("deep-link"));
  if (service == nullptr) return Failure{"the deep-link service is not registered"};
  const auto& plugins = app.config().plugins;
  if (auto block = plugins.find("deep-link"); block != plugins.end()) {
    const auto& desktop = block->value("desktop", nlohmann::ordered_json::object());
    for (const auto& scheme : desktop.value("schemes", nlohmann::ordered_json::array())) {
      // Entries that are not text are skipped, but the first scheme that fails to register ends
      // the setup with its failure.
      if (!scheme.is_string()) continue;
      if (auto registered = service->register_scheme(app, scheme.get<std::string>()); !registered) return registered;
    }
  }
  service->on_open_url([app](const std::string& payload) { handle_deep_link_event(app, payload); });
  return ok();
}

// Every element must be a valid URL, yet only the first is acted on. Text that is no JSON parses
// to a discarded value, fails the array test and is dropped silently.
void handle_deep_link_event(const AppHandle& app, const std::string& payload) {
  auto value = nlohmann::json::parse(payload, nullptr, false);
  if (!value.is_array()) return;
  std::vector<std::string> urls;
  for (const auto& element : value) {
    if (!element.is_string()) return;
    auto url = normalised_url(element.get<std::string>());
    if (!url) return;  // one malformed element drops the whole event
    urls.push_back(std::move(*url));
  }
  if (urls.empty()) {
    say("No URLs found in deep link event");
    return;
  }
  say("Received a deep link");
  const std::string& link = urls.front();
  switch (classify_link(link, false)) {
    case LinkClass::reader_link:
      say("Emitting reader-deep-link");
      // Stored before it is emitted, so a page that is not listening yet can still fetch the link.
      store_pending_deep_link(PENDING_DEEP_LINK(), link);
      announce(app, "reader-deep-link", link);
      break;
    case LinkClass::sign_in_callback:
      say("Emitting oauth-callback");
      announce(app, "oauth-callback", link);
      break;
    default:
      say("Ignoring an unrecognised deep link");
  }
}

// Acts on the first argument that is a known link and ignores the rest; without one the window is
// left alone. An app link does nothing beyond bringing the window forward.
void on_second_instance(const AppHandle& app, const std::vector<std::string>& args, const std::string&) {
  say_count("Single instance callback received (%zu args)", args.size());
  bool recognised = false;
  for (const auto& arg : args) {
    LinkClass kind = classify_link(arg, true);
    if (kind == LinkClass::other) continue;
    say("Found a URL in args");
    recognised = true;
    if (kind == LinkClass::reader_link) {
      say("Detected reader deep link");
      store_pending_deep_link(PENDING_DEEP_LINK(), arg);
      announce(app, "reader-deep-link", arg);
    } else if (kind == LinkClass::sign_in_callback) {
      say("Detected OAuth callback");
      announce(app, "oauth-callback", arg);
    } else {
      say("Detected app link: bringing the app forward");
    }
    break;
  }
  if (recognised) (void)app.focus_window("main");  // a refusal changes nothing
}

}  // namespace lmf
