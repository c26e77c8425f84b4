// The program's command dispatcher: the handler of every command that is not a service's own.
#pragma once

#include <string_view>

#include "framework/app.h"
#include "framework/command.h"
#include "lib/shared_state.h"

namespace lmf {

// Called on the main thread for every call; answers it (now or from a task) and returns true, or
// returns false for a name it does not know, which the framework rejects as not found.
bool app_invoke_handler(const AppHandle& app, Invoke& invoke);

// Where each command runs, by name; nothing for a name the program does not know.
enum class CommandKind { inline_answer, task };
struct CommandEntry {
  std::string_view name;
  CommandKind kind;
  Outcome (*task_body)(const AppHandle&, const CommandArgs&);  // task commands only
  std::string_view task_label;  // "<label> task failed: {}" when the body fails unexpectedly
};
const CommandEntry* find_command(std::string_view name);

// Starts a task command's body on the worker pool without waiting; a failure thrown out of the
// body answers "<task label> task failed: {}".
void start_task(const AppHandle& app, const CommandEntry& entry, Invoke& invoke);

// The inline commands, with the process-wide value they use passed in.
Outcome cancel_download(CancelledDownloads& cancelled, const CommandArgs& args);
Outcome get_pending_deep_link(PendingDeepLink& pending);
Outcome should_use_proxy_fetch(bool (*should_use_proxy)());

}  // namespace lmf
