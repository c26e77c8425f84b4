// The transfers behind the two download commands, on both roads, without the command plumbing:
// the platform client's road (a system proxy is configured) streams through a sink; the direct
// road reads a response whose head the command has already judged. Progress goes out through
// `emit` and cancellation is asked of `is_cancelled`. A cache file becomes visible only once it is
// complete: download_file writes it as the body arrives, download_file_to_memory behind its answer.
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

// The text of a body longer than the buffer it is taken into as it comes.
inline constexpr std::string_view longer_than_room_text = direct::longer_than_room_text;

struct DownloadHooks {
  std::string id;
  std::function<Status(const DownloadProgress&)> emit;
  std::function<bool()> is_cancelled;  // the id is in the cancelled set; a poisoned set answers false
  // For an in-memory download whose body is taken as it comes: asked once the head is in (its status
  // and announced length) for the buffer to fill, reserved to that length and never to grow past
  // it, or none to collect the body as usual; then told after each piece how many bytes are in.
  std::function<Bytes*(std::uint16_t status, std::uint64_t length)> take_as_it_comes;
  std::function<void(std::uint64_t)> filled;
};

// Collects the body in memory, reserving the announced length up front, or in the buffer the hooks
// give for a body taken as it comes. The direct road sends exact percentages (`exact`), the platform
// road whole ones.
class MemoryDownloadSink final : public winhttp::ResponseSink {
 public:
  MemoryDownloadSink(DownloadHooks hooks, bool exact)
      : hooks_(std::move(hooks)), exact_(exact), pacer_(std::nullopt, exact, hooks_.id) {}

  void on_start(std::uint16_t status, std::optional<std::uint64_t> length) override;
  Status on_chunk(winhttp::ByteView bytes) override;
  bool is_cancelled() override { return hooks_.is_cancelled(); }

  // The progress due once `received` bytes of the body are in (on_chunk does this itself).
  void count(std::uint64_t received);
  Bytes& body() { return *into_; }
  // Whether the body goes into the hooks' buffer, which never grows.
  bool taken_as_it_comes() const { return into_ != &bytes_; }
  // The body collected here; empty for one taken as it comes, whose bytes are where they went.
  Bytes take() { return std::move(bytes_); }

 private:
  DownloadHooks hooks_;
  Bytes bytes_;
  Bytes* into_ = &bytes_;
  bool exact_;
  ProgressPacer pacer_;
};

// Writes the body into the cache file as it arrives.
class FileDownloadSink final : public winhttp::ResponseSink {
 public:
  FileDownloadSink(DownloadHooks hooks, CacheFile file)
      : hooks_(std::move(hooks)), file_(std::move(file)), pacer_(std::nullopt, false, hooks_.id) {}

  void on_start(std::uint16_t, std::optional<std::uint64_t> length) override {
    pacer_ = ProgressPacer(length, false, hooks_.id);
  }
  Status on_chunk(winhttp::ByteView bytes) override;
  bool is_cancelled() override { return hooks_.is_cancelled(); }
  CacheFile& file() { return file_; }
  // The event due at the end of a complete body.
  void finish();

 private:
  DownloadHooks hooks_;
  CacheFile file_;
  std::uint64_t written_ = 0;
  ProgressPacer pacer_;
};

// download_file_to_memory through the platform client: any status outside 200-299 fails with
// "HTTP error: {status}" (its body discarded).
Result<Bytes> memory_download_task_winhttp(const winhttp::ClientEnvironment& environment, const std::string& url,
                                           const winhttp::HeaderList& headers, DownloadHooks hooks);

// download_file_to_memory's direct body loop, 8 KiB at a time.
Result<Bytes> memory_download_task(direct::DirectResponse& response, std::optional<std::uint64_t> total,
                                   DownloadHooks hooks);

// The labels of persist_download_task after each road.
inline constexpr std::string_view persist_label_direct = "download_file_to_memory";
inline constexpr std::string_view persist_label_winhttp = "download_file_to_memory_winhttp";

// Writes a downloaded book into its cache file once the page has it, replacing an older copy only
// when complete. A failure costs only the cache file: one line on standard error,
// "[{label}] Failed to persist {target}: {why}". Never throws.
void persist_download_task(const std::filesystem::path& target, const Bytes& bytes, std::string_view label) noexcept;

// download_file through the platform client: the final status, or the client's or sink's text.
// The cache file is kept only for a status from 200 to 299.
Result<std::uint16_t> file_download_task_winhttp(const winhttp::ClientEnvironment& environment,
                                                 const std::string& url, const winhttp::HeaderList& headers,
                                                 const std::filesystem::path& target, DownloadHooks hooks);

enum class FileOutcome { saved, cancelled };

// download_file's direct loop, 8 KiB at a time, with progress paced as ProgressPacer says (a failed
// event ends the download with "Failed to emit progress: {}").
Result<FileOutcome> file_download_direct(direct::DirectResponse& response, std::optional<std::uint64_t> total,
                                         CacheFile file, DownloadHooks hooks);

}  // namespace lmf::downloads
