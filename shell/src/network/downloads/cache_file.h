// A cache file that becomes visible under its name only once it is complete: the bytes go to a
// hidden temporary file beside it, renamed over the name at the end. An interrupted, failed or
// cancelled download therefore never leaves a partial file that the page would take for a cached
// book, and never destroys the good copy a re-download was meant to replace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "network/winhttp/winhttp.h"
#include "platform/result.h"

namespace lmf::downloads {

class CacheFile {
 public:
  // Failure: the system's text.
  static Result<CacheFile> create(const std::filesystem::path& target);
  CacheFile(CacheFile&&) noexcept;
  CacheFile& operator=(CacheFile&&) noexcept;
  ~CacheFile();  // discards what was not committed

  // Takes all the bytes. Small pieces are gathered and written a block at a time, so that a body
  // read in small pieces costs few system calls; interrupted writes are retried. Failure: the
  // system's text, from this call or from the write of an earlier piece's block.
  Status write(winhttp::ByteView bytes);
  // Writes what is gathered and moves the complete file under its name. Failure: the system's text.
  Status commit();
  void discard();

  const std::filesystem::path& target() const { return target_; }

 private:
  CacheFile(std::filesystem::path target, std::filesystem::path temporary, int fd);
  Status write_out(winhttp::ByteView bytes);
  Status flush();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  std::vector<std::uint8_t> gathered_;
};

// The hidden name a download is written under in `folder` until it is complete: "." + `name` +
// ".XXXXXX" for the system to fill in, with `name` shortened (at a character) where the whole would
// be longer than the folder's longest name.
std::string temporary_name(const std::filesystem::path& folder, const std::string& name);

// Whether a file name in the cache folder is such a temporary name: "." + at least one byte + "."
// + six letters or digits.
bool is_cache_temporary(std::string_view name);

// Removes the temporary files that downloads ended before completing (a killed program) left in
// the cache folder. Only at start, before any download runs: a running one's file looks the same.
void remove_abandoned_temporaries(const std::filesystem::path& folder);

// The system's text for an error number: "{message} (os error {n})".
std::string os_error_text(int error);

}  // namespace lmf::downloads
