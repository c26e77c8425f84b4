#include "lib/task_commands.h"

namespace lmf {

// Not built yet: every call is rejected with this text.
Outcome download_file(const AppHandle&, const CommandArgs&) {
  return Failure{"download_file is not available yet"};
}

}  // namespace lmf
