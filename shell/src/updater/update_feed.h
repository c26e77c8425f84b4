// Asks the update feed what it offers this program, over either road.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "platform/result.h"
#include "updater/manifest.h"
#include "updater/update_transport.h"

namespace lmf::updater {

// Reads the configuration entry, fills the endpoint, and sends the feed request with the token as
// a bearer token when one is given. Nothing (status 204) when no update is offered, else the
// manifest; every fault is the text of the step that failed. Blocks: run it on the blocking pool.
Result<std::optional<Manifest>> check_for_update(const nlohmann::ordered_json* updater_entry,
                                                 const std::string& current_version,
                                                 const std::optional<std::string>& token,
                                                 const UpdateTransport& transport);

}  // namespace lmf::updater
