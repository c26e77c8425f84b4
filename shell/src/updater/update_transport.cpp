/*
 * Picks the HTTP client from the machine's proxy settings; settings that cannot be read lead to
 * the direct client. `platform` must be set before use_platform_client is called.
 */
#include "updater/update_transport.h"

#include "platform/proxy_settings.h"

namespace lmf::updater {

bool UpdateTransport::use_platform_client() const {
  auto settings = platform->proxy_settings();
  return settings.ok() && platform::should_use_proxy(*settings);
}

UpdateTransport default_update_transport() {
  UpdateTransport transport;
  transport.platform = &winhttp::default_client_environment();
  return transport;
}

}  // namespace lmf::updater
