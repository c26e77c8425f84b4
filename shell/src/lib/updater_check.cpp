#include "lib/task_commands.h"

namespace lmf {

// Not built yet: every call is rejected with this text.
Outcome updater_check(const AppHandle&, const CommandArgs&) {
  return Failure{"updater_check is not available yet"};
}

}  // namespace lmf
