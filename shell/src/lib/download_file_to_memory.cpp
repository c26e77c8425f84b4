// download_file_to_memory: the book's bytes go straight back to the page as raw bytes; the cache
// file is written beside the transfer and put under its name once the body is complete.
#include <memory>

#include "lib/cancelled_downloads.h"
#include "lib/download_args.h"
#include "lib/task_commands.h"
#include "network/downloads/download_path.h"
#include "network/winhttp/response_headers.h"
#include "platform/proxy_settings.h"

namespace lmf {
namespace {

Outcome answer(Result<Result<downloads::Bytes>> joined, const std::string& id) {
  if (!joined) return Failure{"Download task failed: " + joined.error()};
  // A failed or cancelled download keeps its id in the set.
  if (!*joined) return joined->failure();
  remove_cancelled_id(CANCELLED_DOWNLOADS(), id);
  return Answer(std::move(*joined).value());
}

}  // namespace

Outcome download_file_to_memory(const AppHandle& app, const CommandArgs& args) {
  auto call = read_download_args(args);
  if (!call) return call.failure();
  auto hooks = download_hooks(app, call->id);

  if (platform::should_use_proxy()) {
    auto target = downloads::resolve_download_path(app.app_data_dir(), call->filename);
    if (!target) return target.failure();
    auto task = spawn_blocking(app.blocking(), [url = call->url, headers = call->headers, target = *target, hooks] {
      return downloads::memory_download_task_winhttp(winhttp::default_client_environment(), url, headers, target,
                                                     hooks);
    });
    return answer(task.join(), call->id);
  }

  auto response = direct::direct_get(direct::DirectClientOptions{}, call->url, call->headers);
  if (!response) return Failure{"Failed to send request: " + response.error()};
  // Any status but 200 is refused as the HTTP error it is, 404 and 500 included: a missing file is
  // no network failure, so the page does not go offline over it.
  if (response->status() != 200) return Failure{"HTTP error: " + std::to_string(response->status())};
  auto total = winhttp::content_length(response->headers());
  auto target = downloads::resolve_download_path(app.app_data_dir(), call->filename);
  if (!target) return target.failure();
  auto body = std::make_shared<direct::DirectResponse>(std::move(response).value());
  auto task = spawn_blocking(app.blocking(), [body, total, target = *target, hooks] {
    return downloads::memory_download_task(*body, total, target, hooks);
  });
  return answer(task.join(), call->id);
}

}  // namespace lmf
