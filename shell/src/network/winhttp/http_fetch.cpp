/*
 * Runs one request through the platform client with the whole response body held in memory,
 * turning base64 into bytes on the way in and back on the way out.
 */
#include "network/winhttp/http_fetch.h"

#include "network/base64.h"
#include "network/winhttp/client_environment.h"

namespace lmf::winhttp {

Result<HttpResponse> winhttp_fetch(const HttpRequest& request) {
  return winhttp_fetch(default_client_environment(), request);
}

Result<HttpResponse> winhttp_fetch(const ClientEnvironment& environment, const HttpRequest& request) {
  if (request.body && request.body_b64) return fail("a body both in body_b64 and as raw bytes");
  // Owns the decoded bytes that body_view points into, so it must live until winhttp_request
  // returns.
  std::optional<std::vector<std::uint8_t>> decoded_body;
  if (request.body_b64) {
    auto decoded = network::base64_decode(*request.body_b64);
    if (!decoded) return fail("Invalid base64: " + decoded.error());
    decoded_body = std::move(decoded).value();
  }
  BodyBufferSink sink;
  std::optional<ByteView> body_view;
  // Tests presence, not size: an empty body_b64 still passes an empty body rather than none.
  if (decoded_body) body_view = ByteView(*decoded_body);
  if (request.body) body_view = ByteView(*request.body);
  auto head = winhttp_request(environment, request.url, request.method, request.headers, body_view, sink);
  if (!head) return head.failure();
  return HttpResponse{head->status, std::move(head->headers), network::base64_encode(sink.bytes())};
}

}  // namespace lmf::winhttp
