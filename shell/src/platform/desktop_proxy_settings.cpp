// Reads org.gnome.system.proxy through GIO. The schema may be missing (a desktop without GNOME's
// schemas), which GSettings would treat as a fatal error, so it is looked up first.
#include <gio/gio.h>

#include <memory>

#include "platform/proxy_settings.h"

namespace lmf::platform {
namespace {

// Lets unique_ptr drop the reference that g_settings_new and g_settings_get_child hand to their
// caller, on every way out.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using SettingsPtr = std::unique_ptr<GSettings, GObjectUnref>;

std::string get_string(GSettings* settings, const char* key) {
  // GLib returns an allocated copy that the caller owns, so it is freed once the std::string has
  // its own.
  gchar* value = g_settings_get_string(settings, key);
  std::string out = value ? value : "";
  g_free(value);
  return out;
}

DesktopProxySettings::Host get_host(GSettings* settings) {
  return {get_string(settings, "host"), g_settings_get_int(settings, "port")};
}

}  // namespace

std::optional<DesktopProxySettings> read_desktop_proxy_settings() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return std::nullopt;
  // TRUE also searches the parent sources, so a schema installed system-wide is found behind a
  // user's own. The lookup returns a reference; only its existence matters here, hence the
  // immediate unref.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.system.proxy", TRUE);
  if (!schema) return std::nullopt;
  g_settings_schema_unref(schema);

  SettingsPtr proxy(g_settings_new("org.gnome.system.proxy"));
  SettingsPtr http(g_settings_get_child(proxy.get(), "http"));
  SettingsPtr https(g_settings_get_child(proxy.get(), "https"));

  DesktopProxySettings desktop;
  desktop.mode = get_string(proxy.get(), "mode");
  desktop.autoconfig_url = get_string(proxy.get(), "autoconfig-url");
  gchar** ignore = g_settings_get_strv(proxy.get(), "ignore-hosts");
  // The array ends with a null pointer, so an empty list leaves ignore_hosts empty.
  for (gchar** host = ignore; host && *host; ++host) desktop.ignore_hosts.emplace_back(*host);
  g_strfreev(ignore);
  desktop.http = get_host(http.get());
  desktop.https = get_host(https.get());
  // The login is read from the "http" child alone; the "https" child supplies just a host and
  // port.
  desktop.use_authentication = g_settings_get_boolean(http.get(), "use-authentication");
  desktop.authentication_user = get_string(http.get(), "authentication-user");
  desktop.authentication_password = get_string(http.get(), "authentication-password");
  return desktop;
}

}  // namespace lmf::platform
