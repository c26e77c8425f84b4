// One download of URL through the program's own transfer code, on one road, into memory or into a
// cache file; prints seconds, MB/s and the process's peak resident memory.
//   download_bench URL direct|proxy=http://host:port memory|file FOLDER
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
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
  if (road == "direct") {
    auto response = direct::direct_get({}, url, {});
    if (!response) {
      failure = response.error();
    } else if (mode == "memory") {
      auto body = downloads::memory_download_task(*response, winhttp::content_length(response->headers()), target, hooks);
      if (body) bytes = body->size(); else failure = body.error();
    } else {
      auto file = downloads::CacheFile::create(target);
      auto saved = downloads::file_download_direct(*response, winhttp::content_length(response->headers()),
                                                   std::move(file).value(), hooks);
      if (saved) bytes = std::filesystem::file_size(target); else failure = saved.error();
    }
  } else if (mode == "memory") {
    auto body = downloads::memory_download_task_winhttp(environment, url, {}, target, hooks);
    if (body) bytes = body->size(); else failure = body.error();
  } else {
    auto status = downloads::file_download_task_winhttp(environment, url, {}, target, hooks);
    if (status) bytes = std::filesystem::file_size(target); else failure = status.error();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!failure.empty()) {
    std::fprintf(stderr, "failed: %s\n", failure.c_str());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f s  %.0f MB/s  peak %ld MiB  (%llu bytes)\n", seconds, static_cast<double>(bytes) / 1e6 / seconds,
              usage.ru_maxrss / 1024, static_cast<unsigned long long>(bytes));
  std::filesystem::remove(target);
  return 0;
}
