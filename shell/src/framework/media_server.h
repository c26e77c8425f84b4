// The loopback media server: WebKitGTK plays no <audio> or <video> from a custom scheme, so media
// files inside the asset scope are served over HTTP on 127.0.0.1, on a port the system picks, under
// a path that starts with a secret made for this run. GET and HEAD, one Range each, CORS for the
// page origin; the file goes out with sendfile on the connection's own thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "framework/asset_files.h"
#include "platform/result.h"

namespace lmf {

class MediaServer {
 public:
  static Result<std::unique_ptr<MediaServer>> start(AssetScope scope, std::string page_origin);
  ~MediaServer();

  // "http://127.0.0.1:<port>/<secret>/": followed by a percent-encoded absolute path.
  std::string base_url() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace lmf
