/*
 * Runs a small HTTP server on a loopback port for as long as the object lives. One thread accepts
 * connections and gives each its own thread, which reads a single request head, records it, looks
 * up the path in the script, writes the answer and closes. The script, the recorded requests and
 * the thread list are shared under one mutex. The loops watch a stop flag, so that the destructor
 * can join every thread.
 */
#include "scripted_http_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace lmf::updater::test {
namespace {

// Header names are compared without regard to case, as HTTP requires.
bool same_name(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has hung
// up into a failed return; otherwise SIGPIPE could end the whole test process.
bool send_all(int fd, const std::string& data) {
  for (std::size_t done = 0; done < data.size();) {
    ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool RecordedRequest::has_header(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return same_name(h.first, name); });
}

// Returns the first match. A missing header and an empty one both give an empty string; has_header
// tells them apart.
std::string RecordedRequest::header(const std::string& name) const {
  for (const auto& [n, v] : headers)
    if (same_name(n, name)) return v;
  return {};
}

ScriptedHttpPeer::ScriptedHttpPeer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so the system picks a free one, and getsockname reads it back after bind.
  // Tests running side by side do not compete for a port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
  ::listen(listener_, 64);
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] {
    while (!stopping_) {
      pollfd ready{listener_, POLLIN, 0};
      // The wait is cut to 50 ms so that stopping_ is looked at again even when nobody connects.
      if (::poll(&ready, 1, 50) <= 0) continue;
      int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, client] { serve(client); });
    }
  });
}

// The acceptor is joined first, so no connection can be added afterwards. The threads are then
// moved out and joined without the lock, because serve takes the same mutex and would otherwise
// wait for ever.
ScriptedHttpPeer::~ScriptedHttpPeer() {
  stopping_ = true;
  acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  for (auto& connection : connections) connection.join();
  ::close(listener_);
}

std::string ScriptedHttpPeer::url(const std::string& path_and_query) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path_and_query;
}

void ScriptedHttpPeer::answer(const std::string& path, ScriptedResponse response) {
  std::lock_guard lock(mutex_);
  script_[path] = std::move(response);
}

std::vector<RecordedRequest> ScriptedHttpPeer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ScriptedHttpPeer::serve(int client) {
  // Limits each blocking read to five seconds, including the final drain, where a silent client
  // would otherwise hold up the destructor.
  timeval limit{5, 0};
  ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && !stopping_) {
    pollfd ready{client, POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) continue;
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  RecordedRequest request;
  auto line_end = head.find("\r\n");
  auto first_space = head.find(' ');
  // Without any space first_space + 1 wraps to 0 and this search fails as well, so one check below
  // covers both.
  auto second_space = head.find(' ', first_space + 1);
  if (line_end == std::string::npos || second_space == std::string::npos) {
    ::close(client);
    return;
  }
  request.target = head.substr(first_space + 1, second_space - first_space - 1);
  for (auto at = line_end + 2; at < head.size();) {
    auto end = head.find("\r\n", at);
    if (end == std::string::npos || end == at) break;
    auto line = head.substr(at, end - at);
    auto colon = line.find(':');
    if (colon != std::string::npos)
      request.headers.emplace_back(line.substr(0, colon), line.substr(line.find_first_not_of(' ', colon + 1)));
    at = end + 2;
  }
  std::string path = request.target;
  if (request.through_proxy()) path = path.substr(path.find('/', 7));
  path = path.substr(0, path.find('?'));

  ScriptedResponse response;
  {
    // The response is copied under the lock, so a test may script a new answer while this one is
    // still being sent.
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    auto scripted = script_.find(path);
    if (scripted != script_.end()) response = scripted->second;
    else response = {404, "not scripted"};
  }

  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " Scripted\r\nConnection: close\r\n";
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  // HTTP allows no body with 204 and 304, so neither a length nor any body bytes are sent for
  // them.
  bool bodiless = response.status == 204 || response.status == 304;
  if (response.chunked) out += "Transfer-Encoding: chunked\r\n";
  else if (!bodiless) out += "Content-Length: " + response.length.value_or(std::to_string(response.body.size())) + "\r\n";
  out += "\r\n";
  if (!send_all(client, out)) {
    ::close(client);
    return;
  }
  for (std::size_t at = 0; !bodiless && at < response.body.size() && !stopping_; at += response.piece) {
    std::string piece = response.body.substr(at, response.piece);
    if (response.chunked) {
      char size[32];
      // A chunk starts with its size in hexadecimal: a piece of 10000 bytes is announced as 2710.
      std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
      piece = size + piece + "\r\n";
    }
    if (!send_all(client, piece)) break;
    if (response.pause.count() > 0) std::this_thread::sleep_for(response.pause);
  }
  // A chunk of size zero marks the end of the body.
  if (response.chunked) send_all(client, "0\r\n\r\n");
  ::shutdown(client, SHUT_WR);
  // Let the client read to the end before the connection goes.
  while (::recv(client, buffer, sizeof buffer, 0) > 0) {
  }
  ::close(client);
}

}  // namespace lmf::updater::test
