/*
 * Keeps a live record of each window's geometry and flags and carries it between runs through a
 * JSON file. When a window is created, the saved entry is applied first, the result is read back
 * into states_, and only then are the signals connected that keep it current. windows_ holds the
 * windows still alive, while states_ outlives them, so a window closed before the program ends is
 * still written at exit. The page can ask for a save or a restore through handle, which uses the
 * same two maps.
 */
#include "framework/services/window_state.h"

#include <gtk/gtk.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace lmf {

namespace {

using nlohmann::json;

// Bits of the mask that restore takes. Together they make 63, which is kAllFlags (0x3F); a mask of
// 3 restores size and position and leaves the rest as it is.
enum Flag : unsigned { kSize = 1, kPosition = 2, kMaximized = 4, kVisible = 8, kDecorations = 16, kFullscreen = 32 };

// What a signal handler needs to find its state again. The label is a copy, but the service is a
// plain pointer and must outlive the windows it follows.
struct Follower {
  WindowStateService* service;
  std::string label;
};

// Runs on each move or resize; returning FALSE lets GTK's own handling of the event go on.
gboolean on_configure(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto* follower = static_cast<Follower*>(data);
  follower->service->follow(follower->label, GTK_WINDOW(widget));
  return FALSE;
}

// Only the maximised and full-screen flags: a window being closed is withdrawn first, and that is
// no state to come back to.
gboolean on_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* follower = static_cast<Follower*>(data);
  follower->service->follow_flags(follower->label, event->new_window_state);
  return FALSE;
}

// A null window tells follow to drop the pointer before it dangles.
void on_gone(GtkWidget*, gpointer data) { static_cast<Follower*>(data)->service->follow(static_cast<Follower*>(data)->label, nullptr); }

// GLib calls this when a connection's closure is freed. Each connection has a Follower of its own,
// so each one is deleted once.
void free_follower(gpointer data, GClosure*) { delete static_cast<Follower*>(data); }

}  // namespace

// Builds one object per label. prev_x and prev_y repeat x and y, and window_states_from does not
// read them back.
json window_states_json(const std::map<std::string, WindowState>& states) {
  json all = json::object();
  for (const auto& [label, s] : states) {
    all[label] = {{"width", s.width},         {"height", s.height},       {"x", s.x},
                  {"y", s.y},                 {"prev_x", s.x},            {"prev_y", s.y},
                  {"maximized", s.maximized}, {"visible", s.visible},     {"decorated", s.decorated},
                  {"fullscreen", s.fullscreen}};
  }
  return all;
}

// Tolerates a damaged file: a value that is no object gives an empty map, an entry that is no
// object is skipped, and a missing or mistyped field falls back to its default.
std::map<std::string, WindowState> window_states_from(const json& value) {
  std::map<std::string, WindowState> states;
  if (!value.is_object()) return states;
  for (const auto& [label, entry] : value.items()) {
    if (!entry.is_object()) continue;
    WindowState s;
    // Only whole numbers count: a width of 800.5 or "800" reads as 0, which restore then takes as
    // no saved size.
    auto number = [&](const char* key, int fallback) {
      auto found = entry.find(key);
      return found != entry.end() && found->is_number_integer() ? found->get<int>() : fallback;
    };
    auto flag = [&](const char* key, bool fallback) {
      auto found = entry.find(key);
      return found != entry.end() && found->is_boolean() ? found->get<bool>() : fallback;
    };
    s.width = number("width", 0);
    s.height = number("height", 0);
    s.x = number("x", 0);
    s.y = number("y", 0);
    s.maximized = flag("maximized", false);
    s.visible = flag("visible", true);
    s.decorated = flag("decorated", true);
    s.fullscreen = flag("fullscreen", false);
    states[label] = s;
  }
  return states;
}

// Reads the window's present state into its entry, creating the entry on first sight. A null
// window only ends the following.
void WindowStateService::follow(const std::string& label, GtkWindow* window) {
  if (window == nullptr) {
    windows_.erase(label);  // the last state seen stays to be saved
    return;
  }
  WindowState& s = states_[label];
  // Before it is first shown a window has no visibility of its own to keep.
  if (gtk_widget_get_realized(GTK_WIDGET(window))) s.visible = gtk_widget_get_visible(GTK_WIDGET(window));
  s.decorated = gtk_window_get_decorated(window);
  // A maximised or full-screen window keeps the size and place it will return to.
  if (!s.maximized && !s.fullscreen) {
    gtk_window_get_size(window, &s.width, &s.height);
    gtk_window_get_position(window, &s.x, &s.y);
  }
}

// Both flags are taken afresh from the full state, so leaving full screen clears the flag. follow
// relies on them to decide whether the size it reads is the normal one.
void WindowStateService::follow_flags(const std::string& label, unsigned gdk_state) {
  WindowState& s = states_[label];
  s.maximized = (gdk_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  s.fullscreen = (gdk_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

void WindowStateService::on_window_created(const AppHandle& app, std::string_view label, GtkWindow* window) {
  std::string name(label);
  windows_[name] = window;
  // Restoring comes before the first follow; the other way round gives the same file contents but
  // records the configured geometry instead of the restored one.
  restore(app, name, window, kAllFlags);
  follow(name, window);
  g_signal_connect_data(window, "configure-event", G_CALLBACK(on_configure), new Follower{this, name}, free_follower,
                        GConnectFlags(0));
  g_signal_connect_data(window, "window-state-event", G_CALLBACK(on_state), new Follower{this, name}, free_follower,
                        GConnectFlags(0));
  g_signal_connect_data(window, "destroy", G_CALLBACK(on_gone), new Follower{this, name}, free_follower,
                        GConnectFlags(0));
}

// Applies the saved entry for one label, limited to the parts named in flags. Without a file or an
// entry the window stays as configured.
void WindowStateService::restore(const AppHandle& app, const std::string& label, GtkWindow* window,
                                 unsigned flags) const {
  std::ifstream in(app.app_data_dir() / std::string(kFileName));
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, broken JSON parses to a discarded value, which is no object and so
  // yields no states.
  auto states = window_states_from(json::parse(text.str(), nullptr, false));
  auto found = states.find(label);
  if (found == states.end()) return;
  const WindowState& s = found->second;
  if ((flags & kDecorations) != 0) gtk_window_set_decorated(window, s.decorated);
  // Size and place are set before maximising, so the window has them to return to. The default
  // size serves a window not yet shown, the resize one already on screen.
  if ((flags & kSize) != 0 && s.width > 0 && s.height > 0) {
    gtk_window_set_default_size(window, s.width, s.height);
    gtk_window_resize(window, s.width, s.height);
  }
  if ((flags & kPosition) != 0) gtk_window_move(window, s.x, s.y);
  if ((flags & kMaximized) != 0) s.maximized ? gtk_window_maximize(window) : gtk_window_unmaximize(window);
  if ((flags & kFullscreen) != 0) s.fullscreen ? gtk_window_fullscreen(window) : gtk_window_unfullscreen(window);
  // A window saved hidden is shown all the same: the program has no other way back to it.
}

Status WindowStateService::save(const AppHandle& app) const {
  auto folder = app.app_data_dir();
  std::error_code error;
  // An error here is not checked on its own, since the write below then fails and reports it.
  std::filesystem::create_directories(folder, error);
  std::string text = window_states_json(states_).dump();
  GError* failure = nullptr;
  auto path = folder / std::string(kFileName);
  // GLib writes a temporary file and renames it over the old one, so a failed write does not leave
  // a half-written state.
  if (!g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), &failure)) {
    std::string why = failure ? failure->message : "unknown error";
    if (failure) g_error_free(failure);
    return Failure{"failed to save the window state: " + why};
  }
  return ok();
}

void WindowStateService::on_exit(const AppHandle& app) {
  // The state as last followed: a window that is closing is no longer what the user saw.
  if (auto saved = save(app); !saved) std::fprintf(stderr, "[window-state] %s\n", saved.error().c_str());
}

void WindowStateService::handle(const AppHandle& app, std::string_view command, Invoke invoke) {
  if (command == "filename") return invoke.responder.resolve(std::string(kFileName));
  auto flags = invoke.args.get<std::optional<std::uint64_t>>("flags");
  if (!flags) return invoke.responder.reject(flags.error());
  // A call without flags means all of them.
  unsigned mask = static_cast<unsigned>(flags->value_or(kAllFlags));
  if (command == "save_window_state") {
    // Refreshes the live windows first. follow erases from windows_ only for a null pointer, so
    // the loop is not disturbed; closed windows keep their last entry.
    for (const auto& [label, window] : windows_) follow(label, window);
    auto saved = save(app);
    return saved ? invoke.responder.resolve(nullptr) : invoke.responder.reject(saved.error());
  }
  if (command == "restore_state") {
    auto label = invoke.args.get<std::string>("label");
    if (!label) return invoke.responder.reject(label.error());
    auto window = windows_.find(*label);
    if (window == windows_.end()) return invoke.responder.reject("window not found: " + *label);
    restore(app, *label, window->second, mask);
    return invoke.responder.resolve(nullptr);
  }
  invoke.responder.reject("Command plugin:window-state|" + std::string(command) + " not found");
}

}  // namespace lmf
