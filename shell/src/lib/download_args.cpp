/*
 * Turns a download command's arguments into one record and builds the callbacks through which a
 * transfer reports progress and asks whether it was cancelled.
 */
#include "lib/download_args.h"

#include <map>

#include "lib/cancelled_downloads.h"

namespace lmf {

Result<DownloadArgs> read_download_args(const CommandArgs& args) {
  auto id = args.get<std::string>("id");
  if (!id) return id.failure();
  auto url = args.get<std::string>("url");
  if (!url) return url.failure();
  auto filename = args.get<std::string>("filename");
  if (!filename) return filename.failure();
  // The map sorts headers by name, so "b" then "a" reaches the list as a, b.
  auto headers = args.get<std::optional<std::map<std::string, std::string>>>("headers");
  if (!headers) return headers.failure();
  DownloadArgs call{std::move(*id), std::move(*url), std::move(*filename), {}};
  if (*headers) call.headers.assign((*headers)->begin(), (*headers)->end());
  return call;
}

// The callbacks hold their own copies of app and id, so they do not depend on the caller's
// arguments staying alive.
downloads::DownloadHooks download_hooks(const AppHandle& app, const std::string& id) {
  return {id,
          [app](const downloads::DownloadProgress& progress) {
            return app.emit(downloads::progress_event, downloads::to_json(progress));
          },
          [id] { return is_download_cancelled(CANCELLED_DOWNLOADS(), id); },
          {},
          {}};
}

}  // namespace lmf
