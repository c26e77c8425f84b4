/*
 * Creates or adopts the folder first, then checks its owner and mode through one open descriptor,
 * so the checks and the chmod act on the same folder even if the path is renamed meanwhile.
 */
#include "platform/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace lmf::platform {

Result<int> open_private_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder.parent_path(), ec);
  if (ec) return fail(ec.message());
  // EEXIST passes here because the open and the checks below decide whether the existing entry
  // will do.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail(std::strerror(errno));
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR) return fail(folder.string() + " is not a folder");
    return fail(std::strerror(errno));
  }
  auto refuse = [fd](std::string why) {
    ::close(fd);
    return fail(std::move(why));
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
  if (st.st_uid != ::geteuid()) return refuse(folder.string() + " belongs to another user");
  // The mask 07777 also counts the setuid, setgid and sticky bits, so 02700 is reset to 0700 as
  // well.
  if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) return refuse(std::strerror(errno));
  return fd;
}

Status make_private_folder(const std::filesystem::path& folder) {
  auto fd = open_private_folder(folder);
  if (!fd) return fd.failure();
  ::close(*fd);
  return ok();
}

}  // namespace lmf::platform
