/*
 * Gathers what the updater needs from the running application's configuration and package data.
 */
#include "lib/updater_context.h"

#include "platform/paths.h"
#include "updater/semver.h"

namespace lmf {

updater::UpdateContext updater_context(const AppHandle& app) {
  updater::UpdateContext context;
  const auto& plugins = app.config().plugins;
  // Borrowed, not copied: the context must not outlive the configuration.
  if (auto entry = plugins.find("updater"); entry != plugins.end()) context.updater_entry = &*entry;
  const std::string& version = app.context().package.version;
  auto parsed = updater::parse_version(version);
  // A version that does not parse is passed on as written.
  context.current_version = parsed ? updater::version_text(*parsed) : version;
  context.transport = updater::default_update_transport();
  return context;
}

std::filesystem::path installer_folder(const AppHandle& app) {
  return platform::app_cache_dir(app.config().identifier) / "updates";
}

}  // namespace lmf
