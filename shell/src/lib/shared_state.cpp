/*
 * Keeps the two process-wide values as function-local statics, each built when first asked for,
 * and moves a deep link in and out of its slot inside one locked call.
 */
#include "lib/shared_state.h"

namespace lmf {

PendingDeepLink& PENDING_DEEP_LINK() {
  static PendingDeepLink value;
  return value;
}

CancelledDownloads& CANCELLED_DOWNLOADS() {
  static CancelledDownloads value;
  return value;
}

void store_pending_deep_link(PendingDeepLink& slot, const std::string& link) {
  slot.with([&](std::optional<std::string>& pending) { pending = link; });
}

std::optional<std::string> take_pending_deep_link(PendingDeepLink& slot) {
  std::optional<std::string> taken;
  slot.with([&](std::optional<std::string>& pending) { taken.swap(pending); });
  return taken;
}

}  // namespace lmf
