#include "lib/task_commands.h"

namespace lmf {

// Not built yet: every call is rejected with this text.
Outcome download_file_to_memory(const AppHandle&, const CommandArgs&) {
  return Failure{"download_file_to_memory is not available yet"};
}

}  // namespace lmf
