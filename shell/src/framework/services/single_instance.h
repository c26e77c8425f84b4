// Single instance: one running program per user and identifier. The first start listens on a Unix
// socket in $XDG_RUNTIME_DIR (without one, in a private folder of the user's in the temporary
// folder); a later start hands it its working directory and arguments, runs the framework's
// clean-up and exits with 0 without a window and without a word. A socket or a listener of another
// user gets nothing: the start says why on standard error and runs on its own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/app.h"

namespace lmf {

// A second start's arguments (program path first) and working directory.
struct HandOver {
  std::vector<std::string> args;
  std::string cwd;
};

class SingleInstanceService final : public Service {
 public:
  // Called on the main thread for every hand-over.
  using Callback = std::function<void(const AppHandle&, const std::vector<std::string>& args, const std::string& cwd)>;

  explicit SingleInstanceService(Callback callback) : callback_(std::move(callback)) {}
  std::string name() const override { return "single-instance"; }
  Status initialize(const AppHandle& app) override;
  void handle(const AppHandle&, std::string_view, Invoke invoke) override;
  void on_exit(const AppHandle&) override;

 private:
  Callback callback_;
  std::filesystem::path socket_path_;
  int listener_ = -1;
};

// The socket of one identifier for the current user; failure: why there is none (the private
// folder in the temporary folder is a link or another user's).
Result<std::filesystem::path> single_instance_socket(std::string_view identifier);

// The wire form of a hand-over: a 4-byte big-endian length and a JSON object {cwd, args}.
std::string encode_hand_over(const HandOver& hand_over);
std::optional<HandOver> decode_hand_over(std::string_view body);

}  // namespace lmf
