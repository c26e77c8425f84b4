// download_file_to_memory: the book's bytes go straight back to the page as raw bytes; the cache
// file is written behind the answer from the same buffer, so the page never waits for the disk.
#include <memory>

#include "lib/cancelled_downloads.h"
#include "lib/download_args.h"
#include "lib/task_commands.h"
#include "network/downloads/download_path.h"
#include "network/winhttp/response_headers.h"
#include "platform/proxy_settings.h"

namespace lmf {
namespace {

Outcome answer(const AppHandle& app, Result<Result<downloads::Bytes>> joined, const std::string& id,
               const std::filesystem::path& target, std::string_view label) {
  if (!joined) return Failure{"Download task failed: " + joined.error()};
  // A failed or cancelled download keeps its id in the set and writes nothing.
  if (!*joined) return joined->failure();
  remove_cancelled_id(CANCELLED_DOWNLOADS(), id);
  auto bytes = std::make_shared<const Bytes>(std::move(*joined).value());
  app.blocking().post([bytes, target, label] { downloads::persist_download_task(target, *bytes, label); });
  return Answer(SharedBytes(std::move(bytes)));
}

}  // namespace

Outcome download_file_to_memory(const AppHandle& app, const CommandArgs& args) {
  auto call = read_download_args(args);
  if (!call) return call.failure();
  auto hooks = download_hooks(app, call->id);

  if (platform::should_use_proxy()) {
    auto target = downloads::resolve_download_path(app.app_data_dir(), call->filename);
    if (!target) return target.failure();
    auto task = spawn_blocking(app.blocking(), [url = call->url, headers = call->headers, hooks] {
      return downloads::memory_download_task_winhttp(winhttp::default_client_environment(), url, headers, hooks);
    });
    return answer(app, task.join(), call->id, *target, downloads::persist_label_winhttp);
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
  auto task = spawn_blocking(app.blocking(), [body, total, hooks] {
    return downloads::memory_download_task(*body, total, hooks);
  });
  return answer(app, task.join(), call->id, *target, downloads::persist_label_direct);
}

}  // namespace lmf
