// What the platform HTTP client takes from the system, in one record so that tests can point it at
// a private certificate authority and a proxy-lookup helper of their build. The program always uses
// default_client_environment().
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "network/winhttp/winhttp.h"
#include "platform/proxy_lookup.h"
#include "platform/proxy_settings.h"

namespace lmf::winhttp {

struct ClientEnvironment {
  std::function<Result<platform::IeProxyConfig>()> proxy_settings;
  platform::AutoProxyLookup proxy_lookup;
  std::string ca_file;  // empty: the system's trust store
  // The system stack's own limits: connecting, and each wait for response bytes.
  std::chrono::milliseconds connect_timeout{60'000};
  std::chrono::milliseconds receive_timeout{30'000};
};

const ClientEnvironment& default_client_environment();

Result<ResponseHead> winhttp_request(const ClientEnvironment& environment, std::string_view url,
                                     std::string_view method, const HeaderList& headers,
                                     std::optional<ByteView> body, ResponseSink& sink);

Result<std::uint16_t> winhttp_get(const ClientEnvironment& environment, std::string_view url,
                                  const HeaderList& headers, ResponseSink& sink);

}  // namespace lmf::winhttp
