// The transfers behind the two download commands, on both roads, without the command plumbing:
// the platform client's road (a system proxy is configured) streams through a sink; the direct
// road reads a response whose head the command has already judged. Progress goes out through
// `emit`, cancellation is asked of `is_cancelled`, and a cache file is written beside the transfer
// and made visible only on success.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "network/direct/direct_client.h"
#include "network/downloads/cache_file.h"
#include "network/downloads/download_progress.h"
#include "network/winhttp/client_environment.h"

namespace lmf::downloads {

using Bytes = std::vector<std::uint8_t>;

struct DownloadHooks {
  std::string id;
  std::function<Status(const DownloadProgress&)> emit;
  std::function<bool()> is_cancelled;  // the id is in the cancelled set; a poisoned set answers false
};

// Collects the body in memory, reserving the announced length up front, and copies it into the
// cache file as it arrives. A cache write failure costs only the cache file: one line on standard
// error (prefixed with `label`), and the page still gets its bytes.
class MemoryDownloadSink final : public winhttp::ResponseSink {
 public:
  MemoryDownloadSink(DownloadHooks hooks, const std::filesystem::path& target, std::string label);

  void on_start(std::uint16_t status, std::optional<std::uint64_t> length) override;
  Status on_chunk(winhttp::ByteView bytes) override;
  bool is_cancelled() override { return hooks_.is_cancelled(); }

  // After a successful transfer: the cache file goes under its name (or the failure is printed).
  void keep_cache_file();
  Bytes take() { return std::move(bytes_); }

 private:
  void persist_failed(const std::string& why);

  DownloadHooks hooks_;
  std::string label_;
  std::filesystem::path target_;
  std::optional<CacheFile> file_;
  std::optional<std::uint64_t> total_;
  Bytes bytes_;
  PercentGate gate_;
  bool exact_ = false;  // the direct road sends exact percentages, the platform road whole ones
  friend Result<Bytes> memory_download_task(direct::DirectResponse&, std::optional<std::uint64_t>,
                                            const std::filesystem::path&, DownloadHooks);
};

// Writes the body into the cache file as it arrives.
class FileDownloadSink final : public winhttp::ResponseSink {
 public:
  FileDownloadSink(DownloadHooks hooks, CacheFile file) : hooks_(std::move(hooks)), file_(std::move(file)) {}

  void on_start(std::uint16_t, std::optional<std::uint64_t> length) override { total_ = length; }
  Status on_chunk(winhttp::ByteView bytes) override;
  bool is_cancelled() override { return hooks_.is_cancelled(); }
  CacheFile& file() { return file_; }

 private:
  DownloadHooks hooks_;
  CacheFile file_;
  std::optional<std::uint64_t> total_;
  std::uint64_t written_ = 0;
  PercentGate gate_;
};

// download_file_to_memory through the platform client: any status outside 200-299 fails with
// "HTTP error: {status}" (its body discarded).
Result<Bytes> memory_download_task_winhttp(const winhttp::ClientEnvironment& environment, const std::string& url,
                                           const winhttp::HeaderList& headers, const std::filesystem::path& target,
                                           DownloadHooks hooks);

// download_file_to_memory's direct body loop, 8 KiB at a time.
Result<Bytes> memory_download_task(direct::DirectResponse& response, std::optional<std::uint64_t> total,
                                   const std::filesystem::path& target, DownloadHooks hooks);

// download_file through the platform client: the final status, or the client's or sink's text.
// The cache file is kept only for a status from 200 to 299.
Result<std::uint16_t> file_download_task_winhttp(const winhttp::ClientEnvironment& environment,
                                                 const std::string& url, const winhttp::HeaderList& headers,
                                                 const std::filesystem::path& target, DownloadHooks hooks);

enum class FileOutcome { saved, cancelled };

// download_file's direct loop, 8 KiB at a time, a progress event after every piece (a failed one
// ends the download with "Failed to emit progress: {}").
Result<FileOutcome> file_download_direct(direct::DirectResponse& response, std::optional<std::uint64_t> total,
                                         CacheFile file, DownloadHooks hooks);

}  // namespace lmf::downloads
