#include "network/downloads/transfers.h"

#include <iostream>
#include <new>

namespace lmf::downloads {
namespace {

constexpr std::size_t piece_size = 8192;

std::string http_error(std::uint16_t status) { return "HTTP error: " + std::to_string(status); }

}  // namespace

MemoryDownloadSink::MemoryDownloadSink(DownloadHooks hooks, const std::filesystem::path& target, std::string label)
    : hooks_(std::move(hooks)), label_(std::move(label)), target_(target) {
  auto file = CacheFile::create(target);
  if (file) {
    file_.emplace(std::move(file).value());
  } else {
    persist_failed(file.error());
  }
}

void MemoryDownloadSink::persist_failed(const std::string& why) {
  std::cerr << "[" << label_ << "] Failed to persist " << target_.string() << ": " << why << std::endl;
  file_.reset();
}

void MemoryDownloadSink::on_start(std::uint16_t, std::optional<std::uint64_t> length) {
  total_ = length;
  // The announced length is trusted only as far as memory allows; the buffer grows otherwise.
  if (length) {
    try {
      bytes_.reserve(static_cast<std::size_t>(*length));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
  }
}

Status MemoryDownloadSink::on_chunk(winhttp::ByteView bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  if (file_) {
    if (auto written = file_->write(bytes); !written) persist_failed(written.error());
  }
  if (total_) {
    const std::uint64_t received = bytes_.size();
    if (gate_.changed(whole_percentage(received, *total_))) {
      double percentage = exact_ ? exact_percentage(received, *total_) : whole_percentage(received, *total_);
      (void)hooks_.emit({received, total_, percentage, hooks_.id});
    }
  }
  return ok();
}

void MemoryDownloadSink::keep_cache_file() {
  if (!file_) return;
  if (auto committed = file_->commit(); !committed) persist_failed(committed.error());
  file_.reset();
}

Status FileDownloadSink::on_chunk(winhttp::ByteView bytes) {
  if (auto written = file_.write(bytes); !written) return fail("Failed to write chunk: " + written.error());
  written_ += bytes.size();
  if (total_ && gate_.changed(whole_percentage(written_, *total_))) {
    (void)hooks_.emit({written_, total_, static_cast<double>(whole_percentage(written_, *total_)), hooks_.id});
  }
  return ok();
}

Result<Bytes> memory_download_task_winhttp(const winhttp::ClientEnvironment& environment, const std::string& url,
                                           const winhttp::HeaderList& headers, const std::filesystem::path& target,
                                           DownloadHooks hooks) {
  MemoryDownloadSink sink(std::move(hooks), target, "download_file_to_memory_winhttp");
  auto status = winhttp::winhttp_get(environment, url, headers, sink);
  if (!status) return status.failure();
  if (*status < 200 || *status > 299) return fail(http_error(*status));
  sink.keep_cache_file();
  return sink.take();
}

Result<Bytes> memory_download_task(direct::DirectResponse& response, std::optional<std::uint64_t> total,
                                   const std::filesystem::path& target, DownloadHooks hooks) {
  MemoryDownloadSink sink(std::move(hooks), target, "download_file_to_memory");
  sink.exact_ = true;
  sink.on_start(response.status(), total);
  std::uint8_t piece[piece_size];
  for (;;) {
    if (sink.is_cancelled()) return fail("Canceled");
    auto read = response.read(piece);
    if (!read) return fail("Failed to read chunk: " + read.error());
    if (*read == 0) break;
    (void)sink.on_chunk(winhttp::ByteView(piece, *read));
  }
  sink.keep_cache_file();
  return sink.take();
}

Result<std::uint16_t> file_download_task_winhttp(const winhttp::ClientEnvironment& environment,
                                                 const std::string& url, const winhttp::HeaderList& headers,
                                                 const std::filesystem::path& target, DownloadHooks hooks) {
  auto file = CacheFile::create(target);
  if (!file) return file.failure();
  FileDownloadSink sink(std::move(hooks), std::move(file).value());
  auto status = winhttp::winhttp_get(environment, url, headers, sink);
  if (!status) return status.failure();
  if (*status >= 200 && *status <= 299) {
    if (auto committed = sink.file().commit(); !committed) return fail("Failed to write chunk: " + committed.error());
  }
  return *status;
}

Result<FileOutcome> file_download_direct(direct::DirectResponse& response, std::optional<std::uint64_t> total,
                                         CacheFile file, DownloadHooks hooks) {
  std::uint8_t piece[piece_size];
  std::uint64_t written = 0;
  for (;;) {
    if (hooks.is_cancelled()) return FileOutcome::cancelled;
    auto read = response.read(piece);
    if (!read) return fail("Failed to read chunk: " + read.error());
    if (*read == 0) break;
    if (auto stored = file.write(winhttp::ByteView(piece, *read)); !stored) {
      return fail("Failed to write chunk: " + stored.error());
    }
    written += *read;
    if (total) {
      if (auto sent = hooks.emit({written, total, exact_percentage(written, *total), hooks.id}); !sent) {
        return fail("Failed to emit progress: " + sent.error());
      }
    }
  }
  if (auto committed = file.commit(); !committed) return fail("Failed to write chunk: " + committed.error());
  return FileOutcome::saved;
}

}  // namespace lmf::downloads
