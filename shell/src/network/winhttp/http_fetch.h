// One whole HTTP request and response as plain records with base64 bodies, sent through the
// platform HTTP client: the body of the page's app_fetch, also called by the update check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/winhttp/winhttp.h"

namespace lmf::winhttp {

struct HttpRequest {
  std::string url;
  std::string method = "GET";
  HeaderList headers;
  std::optional<std::string> body_b64;  // none: no body; empty: an empty body
};

struct HttpResponse {
  std::uint16_t status = 0;
  HeaderList headers;
  std::string body_b64;  // padded; empty for an empty body
};

// Collects a whole body; never fails and cannot be cancelled.
class BodyBufferSink final : public ResponseSink {
 public:
  void on_start(std::uint16_t, std::optional<std::uint64_t>) override {}
  Status on_chunk(ByteView bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return ok();
  }
  bool is_cancelled() override { return false; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Blocks; run it on the blocking pool. A bad body_b64 fails with "Invalid base64: {}" before any
// network activity; the client's failures come back unchanged; no status is judged.
Result<HttpResponse> winhttp_fetch(const HttpRequest& request);

struct ClientEnvironment;
Result<HttpResponse> winhttp_fetch(const ClientEnvironment& environment, const HttpRequest& request);

}  // namespace lmf::winhttp
