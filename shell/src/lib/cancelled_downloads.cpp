/*
 * Tests and removes download ids inside the set's `with` callback; removing an id that is not
 * there does nothing.
 */
#include "lib/cancelled_downloads.h"

namespace lmf {

bool is_download_cancelled(CancelledDownloads& cancelled, const std::string& id) {
  bool found = false;
  cancelled.with([&](std::set<std::string>& ids) { found = ids.contains(id); });
  return found;
}

void remove_cancelled_id(CancelledDownloads& cancelled, const std::string& id) {
  cancelled.with([&](std::set<std::string>& ids) { ids.erase(id); });
}

}  // namespace lmf
