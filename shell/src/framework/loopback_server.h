// The loopback server: HTTP on 127.0.0.1, on a port the system picks, for what the web view takes
// better from HTTP than from a custom scheme.
//   - Media: WebKitGTK plays no <audio> or <video> from a custom scheme, so media files inside the
//     asset scope are served under a path that starts with a secret made for this run. GET and
//     HEAD, one Range each; the file goes out with sendfile on the connection's own thread.
//   - Raw-byte answers of the command bridge: WebKit reads a custom scheme's body in 8 KiB pieces,
//     each its own message to the web process, so large answers are parked here instead, each
//     under a one-time path of its own, and the page script fetches them in a few large pieces.
//     An answer goes out once, to a process of this user, within its lifetime, and is freed then.
// Both answer with CORS for the page origin.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/asset_files.h"
#include "framework/command.h"
#include "platform/result.h"

namespace lmf {

class LoopbackServer {
 public:
  // `media`: the asset scope whose files it serves; none serves no files.
  static Result<std::unique_ptr<LoopbackServer>> start(std::optional<AssetScope> media, std::string page_origin);
  ~LoopbackServer();

  // "http://127.0.0.1:<port>/<secret>/", followed by a percent-encoded absolute path; empty when
  // it serves no media.
  std::string media_base_url() const;

  // Keeps `bytes` (no copy) for one GET of the address it gives back; any thread.
  std::string park(SharedBytes bytes);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace lmf
