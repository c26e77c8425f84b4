// The loopback server: HTTP on 127.0.0.1, on a port the system picks, for what the web view takes
// better from HTTP than from a custom scheme.
//   - Media: WebKitGTK plays no <audio> or <video> from a custom scheme, so media files inside the
//     asset scope are served under a path that starts with a secret made for this run. GET and
//     HEAD, one Range each; the file goes out with sendfile on the connection's own thread.
//   - Large raw-byte answers of the command bridge: WebKit reads a custom scheme's body in 8 KiB
//     pieces, each its own message to the web process, so the page script fetches them from here,
//     under the one-time token each was parked with, part by part side by side: each part once, to
//     our page origin with the run's key, on a connection of this user.
// Both answer with CORS for the page origin.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/asset_files.h"
#include "framework/command.h"
#include "framework/parked_answers.h"
#include "platform/result.h"

namespace lmf {

class LoopbackServer {
 public:
  // `media`: the asset scope whose files it serves; none serves no files. `answers`: where the
  // bridge parks raw-byte answers.
  static Result<std::unique_ptr<LoopbackServer>> start(std::optional<AssetScope> media,
                                                       std::shared_ptr<ParkedAnswers> answers,
                                                       std::string page_origin, std::string bridge_key);
  ~LoopbackServer();

  // "http://127.0.0.1:<port>/<secret>/", followed by a percent-encoded absolute path; empty when
  // it serves no media.
  std::string media_base_url() const;

  // "http://127.0.0.1:<port>/answers/", followed by "<token>/<part>" of a parked answer.
  std::string answers_base_url() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace lmf
