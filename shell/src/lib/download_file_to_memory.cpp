// download_file_to_memory: the book's bytes go straight back to the page as raw bytes; the cache
// file is written behind the answer from the same buffer, so the page never waits for the disk.
// A body that announces a length of more than a small answer is handed to the page as it comes:
// the answer goes out as soon as the head is in, and the page fetches the bytes while the transfer
// still runs, rather than only after it, which for a large book was most of the time it took.
#include <future>
#include <memory>
#include <mutex>

#include "lib/cancelled_downloads.h"
#include "lib/download_args.h"
#include "lib/task_commands.h"
#include "network/downloads/download_path.h"
#include "network/winhttp/response_headers.h"
#include "platform/proxy_settings.h"

namespace lmf {
namespace {

// Bodies up to this length are answered whole, at the end: they cross in one piece anyway.
constexpr std::uint64_t kLongestWholeAnswer = 1 << 20;

using Transfer = std::function<Result<downloads::Bytes>(downloads::DownloadHooks)>;

// Between the transfer on the blocking pool and the command waiting for its answer: once the head
// is in, the bytes to hand over as they come, or none (the answer then waits for the whole body).
struct Handover {
  std::mutex mutex;
  std::promise<std::optional<FillingAnswer>> head;
  bool told = false;
  std::shared_ptr<FillingBytes> filling;

  void tell(std::optional<FillingAnswer> answer) {
    std::lock_guard lock(mutex);
    if (told) return;
    told = true;
    head.set_value(std::move(answer));
  }
};

downloads::Bytes* take_as_it_comes(Handover& handover, std::uint16_t status, std::uint64_t length) {
  if (status < 200 || status > 299 || length <= kLongestWholeAnswer) {
    handover.tell(std::nullopt);
    return nullptr;
  }
  std::shared_ptr<FillingBytes> filling;
  try {
    filling = std::make_shared<FillingBytes>(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // A length the memory cannot hold is trusted no further: the body is collected as it grows.
  if (!filling) {
    handover.tell(std::nullopt);
    return nullptr;
  }
  handover.filling = filling;
  handover.tell(FillingAnswer{filling, filling->bytes()});
  return &filling->buffer();
}

// The transfer's end: the bytes complete (the id leaves the cancelled set and the cache file is
// written behind), or the failure, the way the command rejects it, for a page that already took
// part of them.
Outcome finish(const AppHandle& app, Handover& handover, Result<downloads::Bytes> body, const std::string& id,
               const std::filesystem::path& target, std::string_view label) {
  auto filling = handover.filling;
  if (!body) {
    if (filling) filling->fail(body.error());
    return body.failure();
  }
  SharedBytes bytes;
  if (filling) {
    bytes = filling->bytes();
    filling->complete();
    if (auto failure = filling->failure()) return Failure{*failure};
  } else {
    bytes = std::make_shared<const Bytes>(std::move(body).value());
  }
  // A failed or cancelled download keeps its id in the set and writes nothing.
  remove_cancelled_id(CANCELLED_DOWNLOADS(), id);
  app.blocking().post([bytes, target, label] { downloads::persist_download_task(target, *bytes, label); });
  return Answer(std::move(bytes));
}

Outcome download(const AppHandle& app, Transfer transfer, downloads::DownloadHooks hooks, const std::string& id,
                 const std::filesystem::path& target, std::string_view label) {
  auto handover = std::make_shared<Handover>();
  hooks.take_as_it_comes = [handover](std::uint16_t status, std::uint64_t length) {
    return take_as_it_comes(*handover, status, length);
  };
  hooks.filled = [handover](std::uint64_t count) {
    if (handover->filling) handover->filling->filled(static_cast<std::size_t>(count));
  };
  auto head = handover->head.get_future();
  auto task = spawn_blocking(app.blocking(), [app, handover, transfer = std::move(transfer), hooks, id, target,
                                             label]() -> Outcome {
    Result<downloads::Bytes> body = Failure{{}};
    try {
      body = transfer(hooks);
    } catch (...) {
      body = Failure{"Download task failed: " + describe_exception(std::current_exception())};
    }
    handover->tell(std::nullopt);
    return finish(app, *handover, std::move(body), id, target, label);
  });
  // The transfer goes on by itself once the page has its answer.
  if (auto early = head.get()) return Answer(std::move(*early));
  auto joined = task.join();
  if (!joined) return Failure{"Download task failed: " + joined.error()};
  return std::move(joined).value();
}

}  // namespace

Outcome download_file_to_memory(const AppHandle& app, const CommandArgs& args) {
  auto call = read_download_args(args);
  if (!call) return call.failure();
  auto hooks = download_hooks(app, call->id);

  if (platform::should_use_proxy()) {
    auto target = downloads::resolve_download_path(app.app_data_dir(), call->filename);
    if (!target) return target.failure();
    auto transfer = [url = call->url, headers = call->headers](downloads::DownloadHooks with) {
      return downloads::memory_download_task_winhttp(winhttp::default_client_environment(), url, headers,
                                                     std::move(with));
    };
    return download(app, transfer, hooks, call->id, *target, downloads::persist_label_winhttp);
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
  auto transfer = [body, total](downloads::DownloadHooks with) {
    return downloads::memory_download_task(*body, total, std::move(with));
  };
  return download(app, transfer, hooks, call->id, *target, downloads::persist_label_direct);
}

}  // namespace lmf
