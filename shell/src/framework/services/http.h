// The HTTP bridge: the page's requests sent from the native side (no CORS, the system's trust
// store, no proxy: behind a system proxy the page uses app_fetch instead), with one cookie store
// kept in the application-data folder. A request is made in steps so the page can stream the
// body and stop at any point:
//   fetch {clientConfig}        -> rid          checks the URL against the command's scope; the
//                                               body is the call's bytes (or the older data_b64)
//   fetch_send {rid}            -> {status, statusText, url, headers, rid}
//   fetch_read_body {rid}       -> the next piece of the body (raw bytes), null at its end
//   fetch_cancel {rid}, fetch_cancel_body {rid} -> null
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "framework/app.h"

namespace lmf {

namespace network {
class CookieJar;
}

struct HttpExchange;

class HttpService final : public Service {
 public:
  HttpService();
  ~HttpService() override;
  std::string name() const override { return "http"; }
  Status initialize(const AppHandle& app) override;
  void handle(const AppHandle& app, std::string_view command, Invoke invoke) override;

 private:
  std::shared_ptr<HttpExchange> find(std::uint64_t rid);
  void forget(std::uint64_t rid);

  std::unique_ptr<network::CookieJar> jar_;
  std::mutex mutex_;
  std::map<std::uint64_t, std::shared_ptr<HttpExchange>> exchanges_;
  std::uint64_t next_rid_ = 1;
};

// Whether the scope's {"url": pattern} entries admit `url` (deny entries win).
bool url_in_scope(const CommandScope& scope, std::string_view url);

}  // namespace lmf
