#include "framework/services/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/paths.h"
#include "platform/private_folder.h"
#include "platform/socket_io.h"

namespace lmf {

namespace {

constexpr std::size_t kLargestHandOver = 1 << 20;
constexpr char kAck = 1;

bool socket_address(const std::filesystem::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

void set_timeout(int fd, int seconds) {
  timeval limit{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// The listener's user, from the kernel: whoever holds the socket cannot claim to be someone else.
bool same_user(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid();
}

// What answers on the socket: nobody (fd -1), this user's running instance (its connection), or
// another user (a refusal, and nothing was sent). Whoever else could bind the name would receive
// this start's arguments, a sign-in callback among them, and end it with 0 without a window.
struct Running {
  int fd = -1;
  std::string refusal;
};

Running connect_to_running(const std::filesystem::path& path) {
  sockaddr_un address;
  if (!socket_address(path, address)) return {};
  struct stat file {};
  if (lstat(path.c_str(), &file) != 0) return {};
  if (file.st_uid != geteuid()) return {-1, path.string() + " belongs to another user"};
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return {};
  }
  if (!same_user(fd)) {
    close(fd);
    return {-1, "another user listens on " + path.string()};
  }
  return {fd, {}};
}

Status run_alone(const std::string& why) {
  std::fprintf(stderr, "[single-instance] %s: this start runs on its own\n", why.c_str());
  return ok();
}

// Hands this start over; true once the running instance has confirmed it.
bool hand_over(int fd, const HandOver& mine) {
  set_timeout(fd, 5);
  char ack = 0;
  bool done = platform::send_all(fd, encode_hand_over(mine)) && platform::receive_exactly(fd, &ack, 1) && ack == kAck;
  close(fd);
  return done;
}

std::string current_directory() {
  std::error_code error;
  auto cwd = std::filesystem::current_path(error);
  return error ? std::string() : cwd.string();
}

// Only the same user may hand over: anything else on the socket is dropped unread.
std::optional<HandOver> receive(int fd) {
  if (!same_user(fd)) return std::nullopt;
  set_timeout(fd, 2);
  unsigned char header[4];
  if (!platform::receive_exactly(fd, reinterpret_cast<char*>(header), 4)) return std::nullopt;
  std::size_t length = (std::size_t{header[0]} << 24) | (std::size_t{header[1]} << 16) |
                       (std::size_t{header[2]} << 8) | header[3];
  if (length > kLargestHandOver) return std::nullopt;
  std::string body(length, '\0');
  if (!platform::receive_exactly(fd, body.data(), length)) return std::nullopt;
  auto decoded = decode_hand_over(body);
  if (decoded) platform::send_all(fd, std::string_view(&kAck, 1));
  return decoded;
}

}  // namespace

Result<std::filesystem::path> single_instance_socket(std::string_view identifier) {
  std::string user = std::to_string(geteuid());
  if (auto runtime = platform::runtime_dir(); !runtime.empty()) {
    return runtime / (std::string(identifier) + "-" + user + ".instance");
  }
  // The shared temporary folder only holds a folder of the user's own, which nobody else can
  // enter or put a socket into.
  auto folder = platform::temp_dir() / (std::string(identifier) + "-" + user);
  if (auto made = platform::make_private_folder(folder); !made) return made.failure();
  return folder / "instance";
}

std::string encode_hand_over(const HandOver& hand_over) {
  std::string body = nlohmann::json{{"cwd", hand_over.cwd}, {"args", hand_over.args}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  auto n = static_cast<std::uint32_t>(body.size());
  std::string wire{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                   static_cast<char>(n)};
  return wire + body;
}

std::optional<HandOver> decode_hand_over(std::string_view body) {
  auto value = nlohmann::json::parse(body, nullptr, false);
  if (!value.is_object() || !value.contains("cwd") || !value.contains("args")) return std::nullopt;
  const auto& cwd = value.at("cwd");
  const auto& args = value.at("args");
  if (!cwd.is_string() || !args.is_array()) return std::nullopt;
  HandOver hand_over{{}, cwd.get<std::string>()};
  for (const auto& arg : args) {
    if (!arg.is_string()) return std::nullopt;
    hand_over.args.push_back(arg.get<std::string>());
  }
  return hand_over;
}

Status SingleInstanceService::initialize(const AppHandle& app) {
  auto path = single_instance_socket(app.config().identifier);
  if (!path) return run_alone(path.error());
  socket_path_ = *path;
  sockaddr_un address;
  if (!socket_address(socket_path_, address)) return ok();  // no usable socket path: run alone
  for (int attempt = 0; attempt < 3 && listener_ < 0; ++attempt) {
    auto running = connect_to_running(socket_path_);
    if (!running.refusal.empty()) return run_alone(running.refusal);
    if (running.fd >= 0) {
      if (hand_over(running.fd, {app.launch_args(), current_directory()})) app.exit_now(0);
      continue;  // the other instance is on its way out: try again to take its place
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return ok();
    // The socket file is the user's alone under the program's file mask.
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int bind_error = errno;
    if (bound == 0 && listen(fd, 8) == 0) {
      listener_ = fd;
      break;
    }
    close(fd);
    // A socket of ours that nobody answers on was left by an instance that ended: it is ours to
    // replace. Another user's is not, and the next round refuses it.
    if (bound != 0 && bind_error == EADDRINUSE) {
      auto probe = connect_to_running(socket_path_);
      if (probe.fd >= 0) {
        close(probe.fd);
      } else if (probe.refusal.empty()) {
        unlink(socket_path_.c_str());
      }
    }
  }
  if (listener_ < 0) return ok();
  std::thread([app, fd = listener_, callback = callback_] {
    for (;;) {
      int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      auto received = receive(client);
      close(client);
      if (!received) continue;
      app.post_to_main([app, callback, received = std::move(*received)] {
        if (callback) callback(app, received.args, received.cwd);
      });
    }
  }).detach();
  return ok();
}

void SingleInstanceService::handle(const AppHandle&, std::string_view, Invoke invoke) {
  invoke.responder.reject("The single-instance service has no commands");
}

void SingleInstanceService::on_exit(const AppHandle&) {
  if (listener_ >= 0) unlink(socket_path_.c_str());
}

}  // namespace lmf
