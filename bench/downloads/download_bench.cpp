// One download of URL through the program's own transfer code, on one road, into memory or into a
// cache file; prints one line: MB/s, the process's peak resident memory in MiB and, for an
// in-memory download, the seconds its cache file took. An in-memory download is timed to the moment
// its bytes could go to the page; the cache file is written behind that answer.
//   download_bench URL direct|proxy=http://host:port memory|file FOLDER
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "network/downloads/transfers.h"
#include "network/winhttp/response_headers.h"

using namespace lmf;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s URL direct|proxy=URL memory|file FOLDER\n", argv[0]);
    return 2;
  }
  const std::string url = argv[1], road = argv[2], mode = argv[3];
  const std::filesystem::path target = std::filesystem::path(argv[4]) / "bench.bin";
  downloads::DownloadHooks hooks{"bench", [](const downloads::DownloadProgress&) { return ok(); }, [] { return false; }};

  winhttp::ClientEnvironment environment;
  platform::IeProxyConfig config;
  if (road.starts_with("proxy=")) config.proxy = road.substr(6);
  environment.proxy_settings = [config] { return Result<platform::IeProxyConfig>(config); };
  environment.proxy_lookup = [](const platform::AutoProxyQuery&) { return std::optional<std::string>(); };

  auto start = std::chrono::steady_clock::now();
  std::uint64_t bytes = 0;
  std::string failure;
  std::optional<downloads::Bytes> kept;  // the in-memory answer, persisted after the clock stops
  if (road == "direct") {
    auto response = direct::direct_get({}, url, {});
    if (!response) {
      failure = response.error();
    } else if (mode == "memory") {
      auto body = downloads::memory_download_task(*response, winhttp::content_length(response->headers()), hooks);
      if (body) kept = std::move(body).value(); else failure = body.error();
    } else {
      auto file = downloads::CacheFile::create(target);
      auto saved = downloads::file_download_direct(*response, winhttp::content_length(response->headers()),
                                                   std::move(file).value(), hooks);
      if (saved) bytes = std::filesystem::file_size(target); else failure = saved.error();
    }
  } else if (mode == "memory") {
    auto body = downloads::memory_download_task_winhttp(environment, url, {}, hooks);
    if (body) kept = std::move(body).value(); else failure = body.error();
  } else {
    auto status = downloads::file_download_task_winhttp(environment, url, {}, target, hooks);
    if (status) bytes = std::filesystem::file_size(target); else failure = status.error();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!failure.empty()) {
    std::fprintf(stderr, "failed: %s\n", failure.c_str());
    return 1;
  }
  double persisted = 0;
  if (kept) {
    bytes = kept->size();
    auto persisting = std::chrono::steady_clock::now();
    downloads::persist_download_task(target, *kept, "download_bench");
    persisted = std::chrono::duration<double>(std::chrono::steady_clock::now() - persisting).count();
    if (std::filesystem::file_size(target) != bytes) return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.0f %ld %.3f\n", static_cast<double>(bytes) / 1e6 / seconds, usage.ru_maxrss / 1024, persisted);
  std::filesystem::remove(target);
  return 0;
}
