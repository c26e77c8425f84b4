/*
 * Fetches the update manifest over one of two HTTP clients and reduces both to the same three
 * outcomes: a failure, nothing offered, or a parsed manifest. check_for_update reads the settings,
 * fills the endpoint and builds the headers before it picks the road, so a faulty configuration is
 * reported before a request is sent. Both roads end in as_offer, which gets the raw body bytes.
 */
#include "updater/update_feed.h"

#include <array>

#include "network/base64.h"
#include "network/winhttp/http_fetch.h"
#include "updater/feed_request.h"
#include "updater/updater_config.h"

namespace lmf::updater {
namespace {

using NoUpdate = std::optional<Manifest>;

// Success here means a filled optional; the empty one comes only from the 204 branches of the two
// callers.
Result<NoUpdate> as_offer(std::string_view bytes) {
  auto manifest = parse_manifest(bytes);
  if (!manifest) return manifest.failure();
  return NoUpdate(std::move(*manifest));
}

Result<NoUpdate> over_platform_client(const UpdateTransport& transport, const std::string& url, const HeaderPairs& headers) {
  winhttp::HttpRequest request{url, "GET", headers, std::nullopt};
  auto response = winhttp::winhttp_fetch(*transport.platform, request);
  if (!response) return response.failure();
  // 204 lies inside the 200 to 299 range accepted below, so it has to be caught first, or its body
  // would go to the manifest parser.
  if (response->status == 204) return NoUpdate();
  if (response->status < 200 || response->status > 299) return fail("HTTP error " + std::to_string(response->status));
  // This client hands the body over as base64 text, while the direct one delivers raw bytes.
  auto body = network::base64_decode(response->body_b64);
  if (!body) return fail("Invalid base64: " + body.error());
  return as_offer({reinterpret_cast<const char*>(body->data()), body->size()});
}

Result<NoUpdate> over_direct_client(const UpdateTransport& transport, const std::string& url, const HeaderPairs& headers) {
  auto response = direct::direct_get(transport.direct, url, headers);
  if (!response) return fail("Failed to fetch " + url + ": " + response.error());
  auto status = response->status();
  if (status >= 400) return fail("Failed to fetch " + url + ": " + url + ": status code " + std::to_string(status));
  if (status == 204) return NoUpdate();
  std::string body;
  std::array<std::uint8_t, 8192> piece{};
  for (;;) {
    auto got = response->read(piece);
    if (!got) return fail("Failed to read response: " + got.error());
    // A read of 0 bytes marks the end of the body; a 20000-byte body takes at least three reads of
    // up to 8192.
    if (*got == 0) break;
    // Only the first `*got` bytes belong to this read; the rest of `piece` may still hold an
    // earlier one.
    body.append(reinterpret_cast<const char*>(piece.data()), *got);
  }
  return as_offer(body);
}

}  // namespace

Result<std::optional<Manifest>> check_for_update(const nlohmann::ordered_json* updater_entry,
                                                 const std::string& current_version,
                                                 const std::optional<std::string>& token,
                                                 const UpdateTransport& transport) {
  auto config = updater_config(updater_entry);
  if (!config) return config.failure();
  std::string url = fill_endpoint_template(config->endpoint, current_version);
  auto headers = feed_headers(token);
  return transport.use_platform_client() ? over_platform_client(transport, url, headers)
                                         : over_direct_client(transport, url, headers);
}

}  // namespace lmf::updater
