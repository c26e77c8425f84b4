// A cookie store for the HTTP bridge: one set of cookies shared by every request, kept in a file
// so the page's sessions with its servers outlive a restart. The file is the user's alone.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/result.h"

typedef void CURLSH;

namespace lmf::network {

class CookieJar {
 public:
  // Loads `file` when it exists; a missing or unreadable file starts an empty store.
  explicit CookieJar(std::filesystem::path file);
  ~CookieJar();
  CookieJar(const CookieJar&) = delete;
  CookieJar& operator=(const CookieJar&) = delete;

  // The share handle to give each request (DirectRequest::share).
  CURLSH* share() const { return share_; }
  // Writes every cookie, session cookies included, to the file (mode 0600).
  Status save();

  struct Locks;

 private:
  std::filesystem::path file_;
  std::unique_ptr<Locks> locks_;
  CURLSH* share_ = nullptr;
  std::mutex save_mutex_;
};

}  // namespace lmf::network
