// The platform HTTP client: one HTTP exchange the way the desktop's own programs send it, through
// the current user's proxy settings (a named proxy, a proxy auto-configuration script or automatic
// discovery) and, when a proxy or a server asks, with the signed-in user's own credentials
// (a Kerberos ticket for Negotiate, winbind for NTLM) and without a prompt.
//
// A call blocks until the whole body has gone through the caller's sink: run it on the blocking
// pool, never on the main thread. Failures are texts that name the stage that failed
// ("WinHttpSendRequest failed: ..."); the page's network-failure phrases rely on them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace lmf::winhttp {

using HeaderList = std::vector<std::pair<std::string, std::string>>;
using ByteView = std::span<const std::uint8_t>;

// Consumer of one response body, lent to the client for one call. The client calls, on its own
// thread and in this order: on_start once the final status is known, is_cancelled right after it,
// then for every piece on_chunk followed by is_cancelled.
class ResponseSink {
 public:
  virtual ~ResponseSink() = default;
  virtual void on_start(std::uint16_t status, std::optional<std::uint64_t> content_length) = 0;
  // A failure ends the exchange with its text unchanged.
  virtual Status on_chunk(ByteView bytes) = 0;
  // True ends the exchange with "Canceled".
  virtual bool is_cancelled() = 0;
};

struct ResponseHead {
  std::uint16_t status = 0;  // after the authentication attempts; never judged here
  HeaderList headers;        // of the final response, in order, repeated names repeated
};

// One whole exchange. No body means none is sent; an empty body is sent with length 0.
Result<ResponseHead> winhttp_request(std::string_view url, std::string_view method,
                                     const HeaderList& headers, std::optional<ByteView> body,
                                     ResponseSink& sink);

// GET without a body; only the final status is kept.
Result<std::uint16_t> winhttp_get(std::string_view url, const HeaderList& headers, ResponseSink& sink);

}  // namespace lmf::winhttp
