/*
 * Reads the updater's settings from JSON, checking each value's type before converting it, so a
 * malformed entry gives a failure text or a default instead of an exception.
 */
#include "updater/updater_config.h"

namespace lmf::updater {

Result<UpdaterConfig> updater_config(const nlohmann::ordered_json* entry) {
  if (entry == nullptr) return fail("No updater config present");
  if (!entry->is_object() || entry->empty()) return fail("No updater endpoint configured");
  auto endpoints = entry->find("endpoints");
  // The tests build on each other: `[0]` is reached only for a non-empty array. Endpoints after
  // the first are not looked at.
  if (endpoints == entry->end() || !endpoints->is_array() || endpoints->empty() || !(*endpoints)[0].is_string())
    return fail("No updater endpoint configured");
  auto pubkey = entry->find("pubkey");
  if (pubkey == entry->end() || !pubkey->is_string()) return fail("No updater pubkey configured");
  return UpdaterConfig{(*endpoints)[0].get<std::string>(), pubkey->get<std::string>()};
}

// A missing or mistyped level falls through to the default, so this cannot report a faulty entry.
std::string install_mode(const nlohmann::ordered_json* entry) {
  if (entry != nullptr && entry->is_object()) {
    auto platform = entry->find("windows");
    if (platform != entry->end() && platform->is_object()) {
      auto mode = platform->find("installMode");
      if (mode != platform->end() && mode->is_string()) return mode->get<std::string>();
    }
  }
  return "passive";
}

}  // namespace lmf::updater
