/*
 * Builds the record of which service commands the window `main` may call and with which scopes.
 * main_window_permissions walks the constant kGranted table, turns each command into a grant under
 * its full name, and numbers the grants of services that start with a scope id. It then stores
 * scope lists under those numbers, and one more under a service name. The ids in the table and in
 * the function are written separately, so they have to change together.
 */
#include "permission_set.h"

#include <initializer_list>
#include <string>

namespace lmf::config {

namespace {

using nlohmann::json;

struct Granted {
  const char* service;
  // An initializer_list does not own its elements. The arrays behind kGranted last because
  // kGranted is static; a Granted copied out of a function's local one would point at a dead
  // array.
  std::initializer_list<const char*> commands;
  std::optional<std::uint64_t> first_scope = std::nullopt;  // one scope id per command, counted up
};

// Every command is granted to the window and web view "main", from the local page only. The
// window commands are queries (and the framework's maximise toggle): the page cannot move,
// resize, close or retitle the window.
const Granted kGranted[] = {
    {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
             "supports_multiple_windows", "version", "framework_version"}},
    {"deep-link", {"get_current"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs", {"copy_file", "create", "exists", "fstat", "ftruncate", "lstat", "mkdir", "open", "read",
            "read_dir", "read_file", "read_text_file", "read_text_file_lines", "read_text_file_lines_next",
            "remove", "rename", "seek", "size", "stat", "truncate", "unwatch", "watch", "write",
            "write_file", "write_text_file",
            // Named by the file-system permissions; no command carries these names.
            "scope-app-index", "scope-app-recursive"}},
    {"http", {"fetch", "fetch_cancel", "fetch_send", "fetch_read_body", "fetch_cancel_body"}, 1},
    {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new",
              "popup", "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
              "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
              "set_checked", "set_enabled", "set_icon", "set_text", "text"}},
    {"opener", {"open_url"}, 6},
    {"os", {"arch", "exe_extension", "family", "locale", "os_type", "platform", "version"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
              "resolve_directory"}},
    {"resources", {"close"}},
    {"shell", {"open"}},
    {"sql", {"close", "execute", "load", "select", "select_text"}},
    {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
              "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
              "set_title", "set_tooltip", "set_visible"}},
    {"updater", {"check", "download", "download_and_install", "install"}},
    {"web-auth", {"authenticate"}},
    {"window-state", {"filename", "restore_state", "save_window_state"}},
    {"window", {"activity_name", "available_monitors", "current_monitor", "cursor_position",
                "get_all_windows", "inner_position", "inner_size", "internal_toggle_maximize",
                "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused",
                "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
                "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
                "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"}},
};

ScopeLists http_scope() {
  return {{json{{"url", "http://**"}}, json{{"url", "https://**"}}, json{{"url", "http://*:*"}},
           json{{"url", "https://*:*"}}},
          {}};
}

ScopeLists opener_scope() {
  return {{json{{"url", "https://**"}}, json{{"url", "http://**"}},
           json{{"app", "inAppBrowser"}, {"url", "https://**"}},
           json{{"app", "inAppBrowser"}, {"url", "http://**"}}},
          {}};
}

}  // namespace

ResolvedPermissions main_window_permissions() {
  ResolvedPermissions set;
  for (const auto& granted : kGranted) {
    // Counting on a copy leaves the table unchanged. With http starting at 1, fetch gets 1,
    // fetch_send 3 and fetch_cancel_body 5; a service without first_scope gives its commands an
    // empty scope.
    std::optional<std::uint64_t> scope = granted.first_scope;
    for (const char* command : granted.commands) {
      Grant grant{true, {"main"}, {"main"}, scope};
      // The key joins service and command, as in "plugin:sql|select".
      set.allowed[std::string("plugin:") + granted.service + "|" + command].push_back(std::move(grant));
      if (scope) ++*scope;
    }
  }
  // One id for each of the five http commands. A sixth would be numbered 6 and so share opener's
  // list, unless opener's first id and the assignment below move up with this bound.
  for (std::uint64_t id = 1; id <= 5; ++id) set.command_scopes[id] = http_scope();
  set.command_scopes[6] = opener_scope();
  // The fs commands carry no scope id; their paths are kept under the service name instead.
  set.global_scopes["fs"] = {{json{{"path", "$APPDATA/**"}}, json{{"path", "$APPLOCALDATA/**"}},
                              json{{"path", "$APPDATA"}}},
                             {}};
  return set;
}

}  // namespace lmf::config
