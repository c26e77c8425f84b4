#include "lib/task_commands.h"

namespace lmf {

// Not built yet: every call is rejected with this text.
Outcome updater_download_and_install(const AppHandle&, const CommandArgs&) {
  return Failure{"updater_download_and_install is not available yet"};
}

}  // namespace lmf
