// The updater's settings, read from the configuration's `updater` plugin entry on every call.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "platform/result.h"

namespace lmf::updater {

struct UpdaterConfig {
  std::string endpoint;  // the first endpoint template
  std::string pubkey;    // base64 of a minisign public-key file
};

// `entry` is the configuration's `updater` plugin entry, or null when the configuration has none.
Result<UpdaterConfig> updater_config(const nlohmann::ordered_json* entry);

// `windows`.`installMode` of the entry when it is a string, else "passive". The block keeps the
// name the configuration schema gives it on every platform.
std::string install_mode(const nlohmann::ordered_json* entry);

}  // namespace lmf::updater
