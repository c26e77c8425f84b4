// An HTTP/1.1 peer on loopback for the updater tests. It answers each path with a scripted
// response and records every request; it also takes requests in the absolute form a forward proxy
// receives, so that pointing the proxy settings at it shows which road a request took.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lmf::updater::test {

struct ScriptedResponse {
  ScriptedResponse(int status_code = 200, std::string body_text = {}, std::optional<std::string> announced = {})
      : status(status_code), body(std::move(body_text)), length(std::move(announced)) {}

  int status = 200;
  std::string body;
  // Content-Length as written, or none with chunked transfer when `length` is empty and
  // `chunked` holds; by default the body's own length.
  std::optional<std::string> length;
  bool chunked = false;
  std::vector<std::pair<std::string, std::string>> headers;
  std::size_t piece = 64 * 1024;              // bytes per write
  std::chrono::milliseconds pause{0};         // between writes
};

struct RecordedRequest {
  std::string target;  // as on the request line: "/path?q", or "http://host:port/path?q" through a proxy
  std::vector<std::pair<std::string, std::string>> headers;
  bool through_proxy() const { return target.starts_with("http://"); }
  bool has_header(const std::string& name) const;
  std::string header(const std::string& name) const;
};

class ScriptedHttpPeer {
 public:
  ScriptedHttpPeer();
  ~ScriptedHttpPeer();
  ScriptedHttpPeer(const ScriptedHttpPeer&) = delete;
  ScriptedHttpPeer& operator=(const ScriptedHttpPeer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string url(const std::string& path_and_query) const;
  // Answers requests whose path (without the query) is `path`; others get 404.
  void answer(const std::string& path, ScriptedResponse response);
  std::vector<RecordedRequest> requests() const;

 private:
  void serve(int client);

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::map<std::string, ScriptedResponse> script_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::thread> connections_;
};

}  // namespace lmf::updater::test
