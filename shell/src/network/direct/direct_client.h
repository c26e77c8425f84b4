// The plain HTTP client used when the machine has no system proxy: it connects directly (proxy
// settings in the environment are not consulted), follows up to five redirects and verifies TLS
// against the system's trust store. The response head is read first; the body is then pulled piece
// by piece, so the two may be read on different threads (never at once).
#pragma once

#include <chrono>
#include <cstdint>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/winhttp/winhttp.h"

typedef void CURLSH;
#include "platform/result.h"

namespace lmf::direct {

struct DirectClientOptions {
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds read_timeout{60'000};  // for each wait on the socket
  long max_redirects = 5;
  std::string ca_file;  // tests only; empty: the system's trust store
};

class DirectResponse {
 public:
  struct State;
  explicit DirectResponse(std::unique_ptr<State> state);
  DirectResponse(DirectResponse&&) noexcept;
  DirectResponse& operator=(DirectResponse&&) noexcept;
  ~DirectResponse();

  std::uint16_t status() const;
  const winhttp::HeaderList& headers() const;
  // The address that answered, after redirects.
  std::string url() const;
  // The next piece of the body, 1 to `max` bytes where it leaves them, valid until the next call;
  // empty once the body is complete. Fails with the client's text.
  Result<winhttp::ByteView> next(std::size_t max);
  // The same piece copied into `buffer` (at most its size); 0 once the body is complete.
  Result<std::size_t> read(std::span<std::uint8_t> buffer);
  // From now on the body arrives in `body` itself, after what it holds, and next() hands out its
  // pieces in place, so that a body wanted whole in memory is copied only once. `body` may grow
  // (its pieces then move) and must outlive the reading; with `fixed` it never grows past its
  // capacity, so its bytes never move while another thread reads them, and a body longer than
  // that fails with longer_than_room_text.
  void gather_into(std::vector<std::uint8_t>& body, bool fixed = false);

 private:
  std::unique_ptr<State> state_;
};

inline constexpr std::string_view longer_than_room_text = "the body is longer than its announced length";

// Sends GET with the headers and waits for the final response head (after redirects). Any status
// comes back; failures are the client's texts (connection, TLS, time-out, too many redirects).
Result<DirectResponse> direct_get(const DirectClientOptions& options, std::string_view url,
                                  const winhttp::HeaderList& headers);

// Any request, for callers that send a method and body of their own, keep cookies or stop a
// request that is waiting for its answer.
struct DirectRequest {
  std::string url;
  std::string method = "GET";
  winhttp::HeaderList headers;
  // Null: no body. Shared, so a large body is held once by its caller and the exchange alike.
  std::shared_ptr<const std::vector<std::uint8_t>> body;
  CURLSH* share = nullptr;                        // a share handle with the cookies to use
  const std::atomic<bool>* cancelled = nullptr;   // set: the exchange ends with "Canceled"
};
Result<DirectResponse> direct_request(const DirectClientOptions& options, DirectRequest request);

}  // namespace lmf::direct
