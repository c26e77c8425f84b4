/*
 * Writes a download to a temporary file beside its target and renames it into place on commit. A
 * CacheFile owns the descriptor and the temporary name from create() on; write() gathers or passes
 * on the bytes, and commit() flushes, closes and renames in that order. An fd_ of -1 and an empty
 * temporary_ mean nothing is left to clean up, which lets discard() run at any point, including
 * from the destructor.
 */
#include "network/downloads/cache_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

namespace lmf::downloads {
namespace {

// Pieces smaller than `direct_write` are gathered into blocks of `block_size`; larger ones are
// written as they come.
constexpr std::size_t block_size = 256 * 1024;
constexpr std::size_t direct_write = 64 * 1024;
// What the system's temporary-file call fills in after the name.
constexpr char temporary_mark[] = ".XXXXXX";

}  // namespace

std::string os_error_text(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

CacheFile::CacheFile(std::filesystem::path target, std::filesystem::path temporary, int fd)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

CacheFile::CacheFile(CacheFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(other.fd_),
      gathered_(std::move(other.gathered_)) {
  // Leaves the source with nothing to close or unlink when it is destroyed.
  other.fd_ = -1;
  other.temporary_.clear();
}

CacheFile& CacheFile::operator=(CacheFile&& other) noexcept {
  if (this != &other) {
    discard();
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    fd_ = other.fd_;
    gathered_ = std::move(other.gathered_);
    other.fd_ = -1;
    other.temporary_.clear();
  }
  return *this;
}

CacheFile::~CacheFile() { discard(); }

std::string temporary_name(const std::filesystem::path& folder, const std::string& name) {
  long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  // One byte goes to the leading dot and seven to the mark, so a limit of 255 leaves 247 for the
  // name.
  std::size_t room = (longest > 0 ? static_cast<std::size_t>(longest) : 255) - (sizeof temporary_mark - 1) - 1;
  std::size_t kept = std::min(name.size(), room);
  // Cut before a character, not inside one, so the name stays UTF-8 text for anyone listing it.
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  return "." + name.substr(0, kept) + temporary_mark;
}

bool is_cache_temporary(std::string_view name) {
  constexpr std::size_t mark = sizeof temporary_mark - 1;
  // The shortest match has nine characters, such as ".a.AbC123".
  if (name.size() < 2 + mark || name.front() != '.' || name[name.size() - mark] != '.') return false;
  for (char c : name.substr(name.size() - mark + 1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void remove_abandoned_temporaries(const std::filesystem::path& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    // Links are not followed, and anything but a regular file is left alone even if its name fits.
    struct stat st {};
    if (!is_cache_temporary(entry->d_name) || fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      continue;
    }
    unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

Result<CacheFile> CacheFile::create(const std::filesystem::path& target) {
  // Hidden, so the page never finds it under any name it asks for.
  std::string pattern = (target.parent_path() / temporary_name(target.parent_path(), target.filename().string())).string();
  // Fills in the X's within `pattern`, which thereby becomes the real name passed on below.
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return fail(os_error_text(errno));
  return CacheFile(target, pattern, fd);
}

Status CacheFile::write(winhttp::ByteView bytes) {
  // Gathered bytes go out first, or a large piece would overtake them in the file. With 200 KiB
  // gathered, a piece of 60 KiB would exceed 256 KiB, so the block is written and the piece starts
  // the next one.
  if (bytes.size() >= direct_write || gathered_.size() + bytes.size() > block_size) {
    if (auto flushed = flush(); !flushed) return flushed;
  }
  if (bytes.size() >= direct_write) return write_out(bytes);
  if (gathered_.capacity() < block_size) gathered_.reserve(block_size);
  gathered_.insert(gathered_.end(), bytes.begin(), bytes.end());
  return ok();
}

Status CacheFile::flush() {
  auto written = write_out(gathered_);
  // Cleared even after a failed write, so a later flush does not repeat the block; after a failure
  // the file can only be discarded.
  gathered_.clear();
  return written;
}

Status CacheFile::write_out(winhttp::ByteView bytes) {
  const std::uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // May take fewer bytes than asked; the loop goes on with the rest.
    ssize_t written = ::write(fd_, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return fail(os_error_text(errno));
    if (written == 0) return fail(os_error_text(EIO));
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return ok();
}

Status CacheFile::commit() {
  if (auto flushed = flush(); !flushed) return flushed;
  int closed = close(fd_);
  // Forgotten whatever close() returned, so discard() cannot close a number that has since been
  // reused. If closing or renaming fails, temporary_ is still set and discard() removes the file.
  fd_ = -1;
  if (closed != 0) return fail(os_error_text(errno));
  if (rename(temporary_.c_str(), target_.c_str()) != 0) return fail(os_error_text(errno));
  temporary_.clear();
  return ok();
}

void CacheFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  gathered_.clear();
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace lmf::downloads
