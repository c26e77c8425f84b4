// What the two updater commands take from the running shell: the configuration's `updater` entry,
// the running version, the system's transports, and where an accepted installer is written.
#pragma once

#include <filesystem>

#include "framework/app.h"
#include "updater/update_tasks.h"

namespace lmf {

updater::UpdateContext updater_context(const AppHandle& app);

// $XDG_CACHE_HOME/<identifier>/updates: private to the user, unlike the shared temporary folder.
std::filesystem::path installer_folder(const AppHandle& app);

}  // namespace lmf
