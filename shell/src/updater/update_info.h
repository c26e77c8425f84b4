// The answer of the update check, and the decision whether the feed's offer counts as an update.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "updater/manifest.h"

namespace lmf::updater {

struct UpdateInfo {
  bool available = false;
  std::optional<std::string> version;
  std::string current_version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  bool mandatory = false;
};

nlohmann::ordered_json to_json(const UpdateInfo& info);

// Available only when the offered version is newer and the offer has an entry for this platform;
// otherwise every member but `current_version` keeps its empty value, whatever the feed said.
UpdateInfo update_info_for(const std::string& current_version, const std::optional<Manifest>& offer);

}  // namespace lmf::updater
