// Downloads an offered installer whole into memory, telling the page how far it got.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "network/winhttp/winhttp.h"
#include "platform/result.h"
#include "updater/update_progress.h"
#include "updater/update_transport.h"

namespace lmf::updater {

// Receives each `update-progress` payload; losing one never stops the download.
using ProgressEmitter = std::function<void(const UpdateProgress&)>;

// The platform client's body consumer: reserves the announced length, reports each new whole
// percentage, and refuses an installer beyond the size limit. It cannot be cancelled.
class InstallerDownloadSink final : public winhttp::ResponseSink {
 public:
  explicit InstallerDownloadSink(ProgressEmitter emit) : emit_(std::move(emit)) {}
  void on_start(std::uint16_t status, std::optional<std::uint64_t> content_length) override;
  Status on_chunk(winhttp::ByteView bytes) override;
  bool is_cancelled() override { return false; }
  std::vector<std::uint8_t>& buffer() { return buffer_; }

 private:
  ProgressEmitter emit_;
  ProgressTracker tracker_{std::nullopt};
  std::vector<std::uint8_t> buffer_;
  bool announced_too_large_ = false;
};

// Sends no header of its own (the page's token stays with the feed request). Blocks: run it on
// the blocking pool.
Result<std::vector<std::uint8_t>> download_installer(const std::string& url, const ProgressEmitter& emit,
                                                     const UpdateTransport& transport);

}  // namespace lmf::updater
