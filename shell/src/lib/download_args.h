// What the two download commands share: their arguments, and the progress and cancellation hooks
// their transfers report through.
#pragma once

#include <string>

#include "framework/app.h"
#include "network/downloads/transfers.h"

namespace lmf {

struct DownloadArgs {
  std::string id;
  std::string url;
  std::string filename;
  winhttp::HeaderList headers;  // the page's object, in its iteration order
};

// Reads id, url, filename and the optional headers, in that order.
Result<DownloadArgs> read_download_args(const CommandArgs& args);

// download-progress through the event bus; cancellation from CANCELLED_DOWNLOADS.
downloads::DownloadHooks download_hooks(const AppHandle& app, const std::string& id);

}  // namespace lmf
