/*
 * Writes the installer under a hidden random name and renames it to the final one once it is
 * complete. The folder is opened once, and creating, renaming and removing all go through that
 * descriptor, so they stay in the same folder even if its path is changed meanwhile. A failure
 * after the temporary file exists removes it again.
 */
#include "updater/installer_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/private_folder.h"

namespace lmf::updater {
namespace {

Failure write_failure(const std::string& what) { return fail("Failed to write installer: " + what); }
Failure errno_failure() { return write_failure(std::strerror(errno)); }

// Sole owner of a descriptor; a copy would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::string temporary_name(std::string_view file_name) {
  unsigned char random[8];
  randombytes_buf(random, sizeof random);
  char hex[2 * sizeof random + 1];
  sodium_bin2hex(hex, sizeof hex, random, sizeof random);
  return "." + std::string(file_name) + "." + hex + ".part";
}

}  // namespace

Result<std::filesystem::path> write_installer(const std::filesystem::path& folder, std::string_view file_name,
                                              std::span<const std::uint8_t> bytes) {
  if (sodium_init() < 0) return write_failure("the random source is not available");
  auto opened = platform::open_private_folder(folder);
  if (!opened) return write_failure(opened.error());
  Fd dir(*opened);

  std::string part = temporary_name(file_name);
  Fd out(::openat(dir.get(), part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
  if (out.get() < 0) return errno_failure();
  // The Failure argument is built before this runs, so unlinkat cannot overwrite the errno it
  // reports.
  auto discard = [&](Failure failure) {
    ::unlinkat(dir.get(), part.c_str(), 0);
    return failure;
  };
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(out.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return discard(errno_failure());
    // write may take fewer bytes than offered; the loop goes on from there.
    done += static_cast<std::size_t>(n);
  }
  // The mode given at creation is narrowed by the umask; the installer must be executable.
  if (::fchmod(out.get(), 0700) != 0) return discard(errno_failure());
  // Closed by hand because close can still report a write error; release() first, so the
  // destructor does not close it again.
  if (::close(out.release()) != 0) return discard(errno_failure());
  if (::renameat(dir.get(), part.c_str(), dir.get(), std::string(file_name).c_str()) != 0) return discard(errno_failure());
  return folder / file_name;
}

}  // namespace lmf::updater
