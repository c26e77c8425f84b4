// The two roads of the updater's requests: the platform HTTP client when the machine has a system
// proxy configuration, the direct client otherwise, decided anew for every request.
#pragma once

#include "network/direct/direct_client.h"
#include "network/winhttp/client_environment.h"

namespace lmf::updater {

struct UpdateTransport {
  const winhttp::ClientEnvironment* platform = nullptr;
  // The direct client's defaults for the updater: 30 s to connect, no limit on reading.
  direct::DirectClientOptions direct{std::chrono::seconds(30), std::chrono::hours(24 * 365), 5, ""};

  bool use_platform_client() const;
};

// The system's proxy settings and trust store.
UpdateTransport default_update_transport();

}  // namespace lmf::updater
