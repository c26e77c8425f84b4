#include <span>

#include "lib/task_commands.h"
#include "lib/updater_context.h"
#include "updater/updater_config.h"

namespace lmf {

Outcome updater_download_and_install(const AppHandle& app, const CommandArgs& args) {
  auto token = args.get<std::optional<std::string>>("token");
  if (!token) return token.failure();
  auto context = updater_context(app);
  auto folder = installer_folder(app);
  // A lost progress event never stops the download.
  auto emit = [&app](const updater::UpdateProgress& progress) {
    (void)app.emit("update-progress", updater::to_json(progress));
  };
  auto written =
      spawn_blocking(app.blocking(), [&] { return updater::update_download_task(context, *token, folder, emit); }).join();
  if (!written) return Failure{"Update download task failed: " + written.error()};
  if (!*written) return written->failure();

  std::span<const std::string> own_args(app.launch_args());
  if (!own_args.empty()) own_args = own_args.subspan(1);
  auto started = updater::start_installer(written->value(), updater::install_mode(context.updater_entry), own_args);
  if (!started) return started.failure();

  // The installer waits for this process to end. The normal way out saves the window state; only
  // when the event loop can no longer take the request does the process end at once.
  if (!app.request_exit(0)) app.exit_now(0);
  return Answer(nlohmann::json(nullptr));
}

}  // namespace lmf
