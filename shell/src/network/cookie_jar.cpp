/*
 * Shares one cookie store between curl handles through a share handle whose callbacks lock mutexes
 * owned by the jar. The constructor fills the store from the file and `save` writes it back, each
 * through a short-lived easy handle attached to the share.
 */
#include "network/cookie_jar.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <system_error>

#include "network/curl_support.h"

namespace lmf::network {

struct CookieJar::Locks {
  // One mutex for each kind of shared data, indexed by the value curl passes to the callbacks.
  std::mutex data[CURL_LOCK_DATA_LAST];
};

namespace {

void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  static_cast<CookieJar::Locks*>(user)->data[data].lock();
}

void unlock(CURL*, curl_lock_data data, void* user) { static_cast<CookieJar::Locks*>(user)->data[data].unlock(); }

}  // namespace

CookieJar::CookieJar(std::filesystem::path file) : file_(std::move(file)), locks_(std::make_unique<Locks>()) {
  (void)new_easy_handle();  // curl's global start-up
  share_ = curl_share_init();
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, lock);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, unlock);
  curl_share_setopt(share_, CURLSHOPT_USERDATA, locks_.get());
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  auto loader = new_easy_handle();
  if (!loader) return;
  curl_easy_setopt(loader.get(), CURLOPT_SHARE, share_);
  curl_easy_setopt(loader.get(), CURLOPT_COOKIEFILE, file_.c_str());
  // Reads the file into the share now; naming it alone would wait for a transfer.
  curl_easy_setopt(loader.get(), CURLOPT_COOKIELIST, "RELOAD");
}

CookieJar::~CookieJar() {
  // Runs before `locks_` is destroyed, as cleanup still calls the lock callbacks. Handles using
  // the share must be gone by then.
  if (share_ != nullptr) curl_share_cleanup(share_);
}

Status CookieJar::save() {
  // Overlapping saves could otherwise restore each other's temporary umask.
  std::lock_guard guard(save_mutex_);
  std::error_code made;
  std::filesystem::create_directories(file_.parent_path(), made);
  auto writer = new_easy_handle();
  if (!writer) return fail("Out of memory for the cookie store");
  curl_easy_setopt(writer.get(), CURLOPT_SHARE, share_);
  curl_easy_setopt(writer.get(), CURLOPT_COOKIEJAR, file_.c_str());
  // Cookies are sessions: nobody else may read them, not even for a moment.
  mode_t previous = umask(077);
  CURLcode code = curl_easy_setopt(writer.get(), CURLOPT_COOKIELIST, "FLUSH");
  umask(previous);
  if (code != CURLE_OK) return fail(describe(code, nullptr));
  chmod(file_.c_str(), 0600);
  return ok();
}

}  // namespace lmf::network
