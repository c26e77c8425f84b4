/*
 * Moves response bodies into memory or into a cache file and reports progress on the way. On the
 * platform road winhttp_get pushes the body into a sink, whose on_start sets up the pacer and, in
 * memory, the buffer before pieces are counted; on the direct road a loop pulls pieces until an
 * empty one marks the end. Both ask a ProgressPacer after each piece whether an event is due. A
 * file counts only after commit, so each early return before it leaves the target uncommitted.
 */
#include "network/downloads/transfers.h"

#include <iostream>
#include <new>

#include "platform/large_buffers.h"

namespace lmf::downloads {
namespace {

constexpr std::size_t piece_size = 8192;
// From this length on, the reserved buffer asks for huge pages: a book of hundreds of megabytes
// otherwise spends a quarter of its download in page faults.
constexpr std::uint64_t huge_page_reservation = 8 << 20;

std::string http_error(std::uint16_t status) { return "HTTP error: " + std::to_string(status); }

}  // namespace

void MemoryDownloadSink::on_start(std::uint16_t status, std::optional<std::uint64_t> length) {
  // The constructor's pacer knows no total, so it is replaced here, now that the announced length
  // is known.
  pacer_ = ProgressPacer(length, exact_, hooks_.id);
  // Without an announced length the hook is not asked, since it needs one to size its buffer; the
  // body is then collected in bytes_.
  if (length && hooks_.take_as_it_comes) {
    if (Bytes* given = hooks_.take_as_it_comes(status, *length)) {
      into_ = given;
      return;
    }
  }
  // The announced length is trusted only as far as memory allows; the buffer grows otherwise.
  if (length) {
    try {
      bytes_.reserve(static_cast<std::size_t>(*length));
      // Asked after reserve, when the buffer has its final address, and before the body fills its
      // pages. The threshold is 8 << 20 = 8,388,608 bytes.
      if (*length >= huge_page_reservation) platform::prefer_huge_pages(bytes_.data(), bytes_.capacity());
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
  }
}

Status MemoryDownloadSink::on_chunk(winhttp::ByteView bytes) {
  // An insert past the capacity would reallocate the hook's buffer, so the piece is refused whole:
  // with capacity 100 and 90 bytes in, a piece of 20 fails and the 90 stay.
  if (taken_as_it_comes() && into_->size() + bytes.size() > into_->capacity()) {
    return fail(std::string(longer_than_room_text));
  }
  into_->insert(into_->end(), bytes.begin(), bytes.end());
  count(into_->size());
  return ok();
}

void MemoryDownloadSink::count(std::uint64_t received) {
  if (taken_as_it_comes() && hooks_.filled) hooks_.filled(received);
  // A failed event is dropped and the download goes on, unlike in file_download_direct.
  if (auto due = pacer_.after_piece(received)) (void)hooks_.emit(*due);
}

Status FileDownloadSink::on_chunk(winhttp::ByteView bytes) {
  // written_ grows only after a successful write, so progress never counts bytes that failed to
  // reach the file.
  if (auto written = file_.write(bytes); !written) return fail("Failed to write chunk: " + written.error());
  written_ += bytes.size();
  if (auto due = pacer_.after_piece(written_)) (void)hooks_.emit(*due);
  return ok();
}

void FileDownloadSink::finish() {
  if (auto due = pacer_.at_end(written_)) (void)hooks_.emit(*due);
}

Result<Bytes> memory_download_task_winhttp(const winhttp::ClientEnvironment& environment, const std::string& url,
                                           const winhttp::HeaderList& headers, DownloadHooks hooks) {
  MemoryDownloadSink sink(std::move(hooks), false);
  auto status = winhttp::winhttp_get(environment, url, headers, sink);
  if (!status) return status.failure();
  // The status is judged after the request has ended, so the body of an error response has passed
  // through the sink by then and is dropped with it.
  if (*status < 200 || *status > 299) return fail(http_error(*status));
  return sink.take();
}

Result<Bytes> memory_download_task(direct::DirectResponse& response, std::optional<std::uint64_t> total,
                                   DownloadHooks hooks) {
  MemoryDownloadSink sink(std::move(hooks), true);
  // No client calls the sink on this road, so on_start is called by hand. It must come before
  // gather_into, because it decides which buffer body() returns.
  sink.on_start(response.status(), total);
  // The body arrives in the sink's buffer itself; the pieces are counted where they lie.
  response.gather_into(sink.body(), sink.taken_as_it_comes());
  std::uint64_t received = 0;
  for (;;) {
    // Asked before each read, so a cancellation during a read takes effect once that piece is
    // counted.
    if (sink.is_cancelled()) return fail("Canceled");
    auto piece = response.next(piece_size);
    if (!piece) return fail("Failed to read chunk: " + piece.error());
    if (piece->empty()) break;
    received += piece->size();
    sink.count(received);
  }
  return sink.take();
}

void persist_download_task(const std::filesystem::path& target, const Bytes& bytes, std::string_view label) noexcept {
  try {
    auto file = CacheFile::create(target);
    Status persisted = file ? file->write(bytes) : file.failure();
    // Commit runs only after a complete write; otherwise the first error is kept for the message
    // below.
    if (persisted) persisted = file->commit();
    if (!persisted) {
      std::cerr << "[" << label << "] Failed to persist " << target.string() << ": " << persisted.error() << std::endl;
    }
  } catch (const std::exception& e) {
    std::cerr << "[" << label << "] Failed to persist " << target.string() << ": " << e.what() << std::endl;
  }
}

Result<std::uint16_t> file_download_task_winhttp(const winhttp::ClientEnvironment& environment,
                                                 const std::string& url, const winhttp::HeaderList& headers,
                                                 const std::filesystem::path& target, DownloadHooks hooks) {
  // Created before the request, so an unusable target fails without any network activity.
  auto file = CacheFile::create(target);
  if (!file) return fail("Failed to create file: " + file.error());
  FileDownloadSink sink(std::move(hooks), std::move(file).value());
  auto status = winhttp::winhttp_get(environment, url, headers, sink);
  if (!status) return status.failure();
  // Any other status skips both the closing event and the commit, yet is still returned as a value
  // for the caller to judge.
  if (*status >= 200 && *status <= 299) {
    sink.finish();
    if (auto committed = sink.file().commit(); !committed) return fail("Failed to write chunk: " + committed.error());
  }
  return *status;
}

Result<FileOutcome> file_download_direct(direct::DirectResponse& response, std::optional<std::uint64_t> total,
                                         CacheFile file, DownloadHooks hooks) {
  std::uint64_t written = 0;
  ProgressPacer pacer(total, true, hooks.id);
  // Turns "nothing due" into success, so the loop and the closing event share one error path.
  auto send = [&](std::optional<DownloadProgress> due) -> Status {
    if (!due) return ok();
    if (auto sent = hooks.emit(*due); !sent) return fail("Failed to emit progress: " + sent.error());
    return ok();
  };
  for (;;) {
    // Cancellation is an outcome here, not an error as in memory_download_task.
    if (hooks.is_cancelled()) return FileOutcome::cancelled;
    auto piece = response.next(piece_size);
    if (!piece) return fail("Failed to read chunk: " + piece.error());
    if (piece->empty()) break;
    if (auto stored = file.write(*piece); !stored) return fail("Failed to write chunk: " + stored.error());
    written += piece->size();
    if (auto sent = send(pacer.after_piece(written)); !sent) return sent.failure();
  }
  // The closing event goes out before the commit, so if it fails the file stays uncommitted.
  if (auto sent = send(pacer.at_end(written)); !sent) return sent.failure();
  if (auto committed = file.commit(); !committed) return fail("Failed to write chunk: " + committed.error());
  return FileOutcome::saved;
}

}  // namespace lmf::downloads
