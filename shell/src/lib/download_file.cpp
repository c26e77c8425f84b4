// download_file: the body goes straight into the cache file; the page gets a DownloadResult.
// Refusals, cancellation and a path-traversal name come back as unsuccessful results; every other
// failure rejects the call.
#include <memory>

#include "lib/cancelled_downloads.h"
#include "lib/download_args.h"
#include "lib/task_commands.h"
#include "network/downloads/download_path.h"
#include "network/winhttp/response_headers.h"
#include "platform/proxy_settings.h"

namespace lmf {
namespace {

// DownloadResult: {"success", "file_path", "error"} in that order.
Outcome saved(const std::filesystem::path& path) {
  return Answer(nlohmann::ordered_json{{"success", true}, {"file_path", winhttp::to_valid_utf8(path.string())},
                                       {"error", nullptr}});
}

Outcome not_saved(const std::string& reason) {
  return Answer(nlohmann::ordered_json{{"success", false}, {"file_path", nullptr}, {"error", reason}});
}

// The folder first, then the name; a traversal is an unsuccessful result, the rest reject.
Result<std::filesystem::path> cache_target(const AppHandle& app, const std::string& filename,
                                           std::optional<Outcome>& refused) {
  auto folder = downloads::prepare_cache_folder(app.app_data_dir());
  if (!folder) return folder.failure();
  if (auto checked = downloads::check_download_name(filename); !checked) {
    if (checked.error() == downloads::traversal_text) refused = not_saved(checked.error());
    return checked.failure();
  }
  return *folder / filename;
}

}  // namespace

Outcome download_file(const AppHandle& app, const CommandArgs& args) {
  auto call = read_download_args(args);
  if (!call) return call.failure();
  auto hooks = download_hooks(app, call->id);
  std::optional<Outcome> refused;

  if (platform::should_use_proxy()) {
    auto target = cache_target(app, call->filename, refused);
    if (!target) return refused ? std::move(*refused) : Outcome(target.failure());
    auto task = spawn_blocking(app.blocking(), [url = call->url, headers = call->headers, target = *target, hooks] {
      return downloads::file_download_task_winhttp(winhttp::default_client_environment(), url, headers, target,
                                                   hooks);
    });
    auto joined = task.join();
    if (!joined) return Failure{"Download task failed: " + joined.error()};
    remove_cancelled_id(CANCELLED_DOWNLOADS(), call->id);
    const auto& status = *joined;
    if (!status) return status.error() == "Canceled" ? not_saved("Canceled") : Outcome(status.failure());
    if (*status < 200 || *status > 299) return not_saved("HTTP error: " + std::to_string(*status));
    return saved(*target);
  }

  auto response = direct::direct_get(direct::DirectClientOptions{}, call->url, call->headers);
  if (!response) return Failure{"Failed to send request: " + response.error()};
  // 404 and 500 too: a refusal is reported as the HTTP error it is, not as a network failure.
  if (response->status() != 200) return not_saved("HTTP error: " + std::to_string(response->status()));
  auto total = winhttp::content_length(response->headers());
  auto target = cache_target(app, call->filename, refused);
  if (!target) return refused ? std::move(*refused) : Outcome(target.failure());
  auto file = downloads::CacheFile::create(*target);
  if (!file) return Failure{"Failed to create file: " + file.error()};
  auto outcome = downloads::file_download_direct(*response, total, std::move(file).value(), hooks);
  if (!outcome) return outcome.failure();
  remove_cancelled_id(CANCELLED_DOWNLOADS(), call->id);
  if (*outcome == downloads::FileOutcome::cancelled) return not_saved("Canceled");
  return saved(*target);
}

}  // namespace lmf
