#include "framework/services/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/paths.h"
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

// Connects to a running instance; -1 when none listens.
int connect_to_running(const std::filesystem::path& path) {
  sockaddr_un address;
  if (!socket_address(path, address)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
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
bool same_user(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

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

std::filesystem::path single_instance_socket(std::string_view identifier) {
  // The user id keeps users apart even where the runtime folder falls back to the shared /tmp.
  return platform::runtime_dir() / (std::string(identifier) + "-" + std::to_string(getuid()) + ".instance");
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
  socket_path_ = single_instance_socket(app.config().identifier);
  sockaddr_un address;
  if (!socket_address(socket_path_, address)) return ok();  // no usable socket path: run alone
  for (int attempt = 0; attempt < 3 && listener_ < 0; ++attempt) {
    if (int running = connect_to_running(socket_path_); running >= 0) {
      if (hand_over(running, {app.launch_args(), current_directory()})) app.exit_now(0);
      continue;  // the other instance is on its way out: try again to take its place
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return ok();
    mode_t previous = umask(077);
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int bind_error = errno;
    umask(previous);
    if (bound == 0 && listen(fd, 8) == 0) {
      listener_ = fd;
      break;
    }
    close(fd);
    // A socket that nobody answers on was left by an instance that ended: it is ours to replace.
    if (bound != 0 && bind_error == EADDRINUSE) {
      if (int probe = connect_to_running(socket_path_); probe >= 0) {
        close(probe);
      } else {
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
