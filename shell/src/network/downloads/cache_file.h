// A cache file that becomes visible under its name only once it is complete: the bytes go to a
// hidden temporary file beside it, renamed over the name at the end. An interrupted, failed or
// cancelled download therefore never leaves a partial file that the page would take for a cached
// book, and never destroys the good copy a re-download was meant to replace.
#pragma once

#include <filesystem>

#include "network/winhttp/winhttp.h"
#include "platform/result.h"

namespace lmf::downloads {

class CacheFile {
 public:
  // Failure: "Failed to create file: {system's text}".
  static Result<CacheFile> create(const std::filesystem::path& target);
  CacheFile(CacheFile&&) noexcept;
  CacheFile& operator=(CacheFile&&) noexcept;
  ~CacheFile();  // discards what was not committed

  // Writes all the bytes, retrying interrupted writes. Failure: the system's text.
  Status write(winhttp::ByteView bytes);
  // Moves the complete file under its name. Failure: the system's text.
  Status commit();
  void discard();

  const std::filesystem::path& target() const { return target_; }

 private:
  CacheFile(std::filesystem::path target, std::filesystem::path temporary, int fd);
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
};

// The system's text for an error number: "{message} (os error {n})".
std::string os_error_text(int error);

}  // namespace lmf::downloads
