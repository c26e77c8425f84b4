// The blocking work of the two updater commands, and the launch that ends an accepted update.
// The command bodies run these on the blocking pool and answer the page with what they return.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/result.h"
#include "updater/installer_download.h"
#include "updater/update_info.h"
#include "updater/update_transport.h"

namespace lmf::updater {

// What both commands read of the running program.
struct UpdateContext {
  const nlohmann::ordered_json* updater_entry = nullptr;  // the configuration's `updater` entry
  std::string current_version;                            // the package version as text
  UpdateTransport transport;
};

// `updater_check`: what the feed offers, as the page's update prompt shows it.
Result<UpdateInfo> update_check_task(const UpdateContext& context, const std::optional<std::string>& token);

// `updater_download_and_install`, up to the written file: asks the feed again, downloads the
// installer of this platform, verifies it, and writes it into `installer_folder`. Nothing is
// written unless the signature holds. Returns the installer's path.
Result<std::filesystem::path> update_download_task(const UpdateContext& context, const std::optional<std::string>& token,
                                                   const std::filesystem::path& installer_folder, const ProgressEmitter& emit);

// Starts the written installer detached with the switches of the install mode; `launch_args` are
// the program's own arguments after its path, handed on to the restarted program.
Status start_installer(const std::filesystem::path& installer, const std::string& install_mode,
                       std::span<const std::string> launch_args);

}  // namespace lmf::updater
