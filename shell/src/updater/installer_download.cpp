/*
 * Fetches the installer into one vector over one of two HTTP clients, chosen by the transport. The
 * platform client pushes the body into InstallerDownloadSink, on_start first and then on_chunk,
 * while the direct client is read piece by piece in a loop here. Both paths hold the announced
 * length against the size limit before reserving for it, test the running size before storing a
 * piece, and emit progress only when the tracker returns a step. On failure the bytes collected so
 * far are dropped.
 */
#include "updater/installer_download.h"

#include <array>
#include <new>

namespace lmf::updater {
namespace {

// Reserving is only an optimisation: an announced length that cannot be had up front grows
// as the bytes arrive instead.
void reserve_announced(std::vector<std::uint8_t>& buffer, std::uint64_t length) {
  try {
    // A reserve that throws leaves the vector as it was, so both exceptions can be swallowed.
    buffer.reserve(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
}

std::optional<std::uint64_t> announced_length(const winhttp::HeaderList& headers) {
  for (const auto& [name, value] : headers) {
    // The length test comes first because std::equal reads as many characters of the literal as
    // the name has. Setting bit 0x20 lowers ASCII capitals, so "Content-Length" matches too.
    if (name.size() == 14 && std::equal(name.begin(), name.end(), "content-length",
                                        [](char a, char b) { return (a | 0x20) == b; }))
      return parse_content_length(value);
  }
  return std::nullopt;
}

Result<std::vector<std::uint8_t>> over_platform_client(const std::string& url, const ProgressEmitter& emit,
                                                       const UpdateTransport& transport) {
  InstallerDownloadSink sink(emit);
  auto status = winhttp::winhttp_get(*transport.platform, url, {}, sink);
  if (!status) return status.failure();
  // on_start ignores the status, so it is checked here, before the collected body is handed out.
  if (*status < 200 || *status > 299) return fail("HTTP error " + std::to_string(*status));
  return std::move(sink.buffer());
}

Result<std::vector<std::uint8_t>> over_direct_client(const std::string& url, const ProgressEmitter& emit,
                                                     const UpdateTransport& transport) {
  auto response = direct::direct_get(transport.direct, url, {});
  if (!response) return fail("Failed to download installer: " + response.error());
  if (response->status() >= 400)
    return fail("Failed to download installer: " + url + ": status code " + std::to_string(response->status()));
  auto total = announced_length(response->headers());
  if (total && *total > kInstallerSizeLimit) return fail(installer_too_large_text());
  std::vector<std::uint8_t> bytes;
  if (total) reserve_announced(bytes, *total);
  ProgressTracker tracker(total);
  std::array<std::uint8_t, 8192> piece{};
  for (;;) {
    auto got = response->read(piece);
    if (!got) return fail("Failed to read installer chunk: " + got.error());
    if (*got == 0) break;
    // Tested before the insert, so the vector never passes the limit even when no length was
    // announced.
    if (bytes.size() + *got > kInstallerSizeLimit) return fail(installer_too_large_text());
    bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(*got));
    if (auto progress = tracker.advance(bytes.size())) emit(*progress);
  }
  return bytes;
}

}  // namespace

void InstallerDownloadSink::on_start(std::uint16_t, std::optional<std::uint64_t> content_length) {
  tracker_ = ProgressTracker(content_length);
  // on_start returns nothing and so cannot refuse; the flag makes the first on_chunk fail instead.
  announced_too_large_ = content_length && *content_length > kInstallerSizeLimit;
  if (content_length && !announced_too_large_) reserve_announced(buffer_, *content_length);
}

Status InstallerDownloadSink::on_chunk(winhttp::ByteView bytes) {
  if (announced_too_large_ || buffer_.size() + bytes.size() > kInstallerSizeLimit) return fail(installer_too_large_text());
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  if (auto progress = tracker_.advance(buffer_.size())) emit_(*progress);
  return ok();
}

Result<std::vector<std::uint8_t>> download_installer(const std::string& url, const ProgressEmitter& emit,
                                                     const UpdateTransport& transport) {
  return transport.use_platform_client() ? over_platform_client(url, emit, transport)
                                         : over_direct_client(url, emit, transport);
}

}  // namespace lmf::updater
