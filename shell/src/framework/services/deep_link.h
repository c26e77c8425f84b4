// URL-scheme registration and delivery. Registration writes the desktop's handler entries for one
// scheme (platform/url_scheme.h). Delivery: the program owns its identifier on the session bus and
// answers org.freedesktop.Application.Open, the call desktops make to hand URLs to a running
// application; each call's URIs reach the subscribed handler as one JSON array text.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "framework/app.h"

namespace lmf {

class DeepLinkService final : public Service {
 public:
  using UrlHandler = std::function<void(const std::string& payload)>;

  std::string name() const override { return "deep-link"; }
  Status initialize(const AppHandle& app) override;
  // get_current: the URLs of the last delivery as a JSON array, or null.
  void handle(const AppHandle& app, std::string_view command, Invoke invoke) override;
  void on_exit(const AppHandle&) override;

  // Registers one scheme for the current user, pointing at this program.
  Status register_scheme(const AppHandle& app, std::string_view scheme);
  // Deliveries after this call reach `handler`, on the thread that receives them.
  void on_open_url(UrlHandler handler);

  // Called by the bus side for each Open call.
  void deliver(const std::vector<std::string>& uris);

 private:
  std::mutex mutex_;
  UrlHandler handler_;
  std::optional<std::vector<std::string>> current_;
  guint owner_id_ = 0;
  guint registration_id_ = 0;
  GDBusConnection* connection_ = nullptr;
};

// "/com/lumenleaf/nativeapp" for "com.lumenleaf.nativeapp", as GApplication names its object.
std::string application_object_path(std::string_view identifier);

}  // namespace lmf
