// The rules of the cancelled-downloads set: cancel_download puts an id in, the downloads test it
// between pieces and take their id out where their commands say. A poisoned set reads as "not
// cancelled" and skips removals.
#pragma once

#include <string>

#include "lib/shared_state.h"

namespace lmf {

bool is_download_cancelled(CancelledDownloads& cancelled, const std::string& id);
void remove_cancelled_id(CancelledDownloads& cancelled, const std::string& id);

}  // namespace lmf
