// One whole HTTP request and response as plain records with base64 bodies, sent through the
// platform HTTP client: the body of the page's app_fetch, also called by the update check.
#pragma once

#include <cstdint>
#include <memory>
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
  // The body as raw bytes instead, shared with the caller that holds them; null: none. A request
  // carries its body in one of the two, never both.
  std::shared_ptr<const std::vector<std::uint8_t>> body = nullptr;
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

// Blocks; run it on the blocking pool. A request with both bodies fails with "a body both in body_b64
// and as raw bytes" and a bad body_b64 with "Invalid base64: {}" before any
// network activity; the client's failures come back unchanged; no status is judged.
Result<HttpResponse> winhttp_fetch(const HttpRequest& request);

struct ClientEnvironment;
Result<HttpResponse> winhttp_fetch(const ClientEnvironment& environment, const HttpRequest& request);

}  // namespace lmf::winhttp
