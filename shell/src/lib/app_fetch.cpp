#include "lib/task_commands.h"

namespace lmf {

// Not built yet: every call is rejected with this text.
Outcome app_fetch(const AppHandle&, const CommandArgs&) {
  return Failure{"app_fetch is not available yet"};
}

}  // namespace lmf
