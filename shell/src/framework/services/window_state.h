// Window-state persistence: each window's size, position, maximised, visible, decorated and full
// screen state, followed while it lives, saved to `.window-state.json` in the application-data
// folder when the program ends and restored when the window is created.
#pragma once

#include <map>
#include <string>

#include "framework/app.h"

namespace lmf {

struct WindowState {
  int width = 0, height = 0, x = 0, y = 0;
  bool maximized = false, visible = true, decorated = true, fullscreen = false;
};

class WindowStateService final : public Service {
 public:
  static constexpr std::string_view kFileName = ".window-state.json";
  static constexpr unsigned kAllFlags = 0x3F;  // size, position, maximised, visible, decorations, full screen

  std::string name() const override { return "window-state"; }
  void on_window_created(const AppHandle& app, std::string_view label, GtkWindow* window) override;
  void on_exit(const AppHandle& app) override;
  // filename -> ".window-state.json"; save_window_state {flags}; restore_state {label, flags}.
  void handle(const AppHandle& app, std::string_view command, Invoke invoke) override;

  // Called by the window's signals as it changes.
  void follow(const std::string& label, GtkWindow* window);
  void follow_flags(const std::string& label, unsigned gdk_state);

 private:
  Status save(const AppHandle& app) const;
  void restore(const AppHandle& app, const std::string& label, GtkWindow* window, unsigned flags) const;

  std::map<std::string, WindowState> states_;
  std::map<std::string, GtkWindow*> windows_;
};

nlohmann::json window_states_json(const std::map<std::string, WindowState>& states);
std::map<std::string, WindowState> window_states_from(const nlohmann::json& value);

}  // namespace lmf
