/*
 * Runs the update check on the blocking pool and turns its result into the page's answer.
 */
#include "lib/task_commands.h"
#include "lib/updater_context.h"

namespace lmf {

Outcome updater_check(const AppHandle& app, const CommandArgs& args) {
  auto token = args.get<std::optional<std::string>>("token");
  if (!token) return token.failure();
  auto context = updater_context(app);
  // Joining in the same expression keeps `context` and `token` alive while the lambda borrows
  // them.
  auto checked = spawn_blocking(app.blocking(), [&] { return updater::update_check_task(context, *token); }).join();
  if (!checked) return Failure{"Update check task failed: " + checked.error()};
  if (!*checked) return checked->failure();
  return Answer(updater::to_json(checked->value()));
}

}  // namespace lmf
