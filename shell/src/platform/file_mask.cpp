/*
 * Narrows the process's creation mask and keeps the earlier one in an atomic, where -1 means none
 * is remembered yet; the other functions work from that value.
 */
#include "platform/file_mask.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace lmf::platform {
namespace {

constexpr mode_t kPrivateMask = 077;
std::atomic<int> remembered{-1};

// Read without setting it: setting and restoring the mask would briefly change it for every
// thread of the process.
mode_t current_mask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The number is octal: "0022" after the label becomes 18, which is 022.
    if (line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 022;
}

}  // namespace

void keep_new_files_private() {
  mode_t before = ::umask(kPrivateMask);
  int unset = -1;
  // Swaps only from -1, so a repeated call, which gets 077 back from umask, cannot overwrite the
  // user's mask.
  remembered.compare_exchange_strong(unset, static_cast<int>(before));
}

mode_t user_file_mask() {
  int mask = remembered.load();
  return mask >= 0 ? static_cast<mode_t>(mask) : current_mask();
}

void use_user_mask_in_child() {
  int mask = remembered.load();
  if (mask >= 0) ::umask(static_cast<mode_t>(mask));
}

Status give_to_user(const std::filesystem::path& file) {
  // With a user mask of 027 this gives 0640.
  if (::chmod(file.c_str(), 0666 & ~user_file_mask()) != 0) return fail(std::strerror(errno));
  return ok();
}

}  // namespace lmf::platform
