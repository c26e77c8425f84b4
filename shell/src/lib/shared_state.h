// The program's two process-wide values. No code path holds both locks.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "lib/guarded.h"

namespace lmf {

// The last reader link the page has not collected yet; one link, a newer one replaces it.
using PendingDeepLink = Guarded<std::optional<std::string>>;
// Ids of downloads the page cancelled; a running download tests its id between pieces and removes
// it when it ends.
using CancelledDownloads = Guarded<std::set<std::string>>;

PendingDeepLink& PENDING_DEEP_LINK();
CancelledDownloads& CANCELLED_DOWNLOADS();

// Stores a copy of `link` as the pending reader link; skipped when the lock is poisoned.
void store_pending_deep_link(PendingDeepLink& slot, const std::string& link);
// Takes the pending link out, leaving the slot empty; nothing when empty or poisoned.
std::optional<std::string> take_pending_deep_link(PendingDeepLink& slot);

}  // namespace lmf
