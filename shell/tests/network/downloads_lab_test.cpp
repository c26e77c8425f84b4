// The download transfers on both roads against the lab: the platform client through an
// authenticating proxy, and the direct client. Progress, cancellation mid-body, refusals and a
// dropped connection, and what each leaves in the cache folder; the cache file written behind an
// in-memory download.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>

#include "lab/lab.h"
#include "network/downloads/download_path.h"
#include "network/downloads/transfers.h"
#include "network/winhttp/response_headers.h"
#include "recording_sink.h"

namespace lmf::downloads {
namespace {

using lab::lab;

// Describes a client whose static proxy carries the user and password inside its URL. The
// automatic lookup finds nothing, so the static setting is the sole source of a proxy, and the
// lab's own certificate authority is supplied as the CA file.
winhttp::ClientEnvironment through_basic_proxy() {
  winhttp::ClientEnvironment environment;
  platform::IeProxyConfig config;
  config.proxy = "http://" + lab().user + ":" + lab().password + "@localhost:" + std::to_string(lab().squid_basic);
  // The configuration is captured by value because the callback is called after this function has
  // returned.
  environment.proxy_settings = [config] { return Result<platform::IeProxyConfig>(config); };
  environment.proxy_lookup = [](const platform::AutoProxyQuery&) { return std::optional<std::string>(); };
  environment.ca_file = lab().ca_file;
  return environment;
}

// Collects progress events and cancels a transfer once enough bytes have been reported. The hooks
// capture this object by pointer, so it must outlive the transfer they are given to. With the
// default limit, the largest 64-bit value, a test transfer is not cancelled.
struct Recorder {
  std::mutex mutex;
  std::vector<DownloadProgress> events;
  std::atomic<std::uint64_t> cancel_after{UINT64_MAX};
  std::atomic<std::uint64_t> seen{0};

  DownloadHooks hooks(const std::string& id) {
    return {id,
            [this](const DownloadProgress& progress) {
              std::lock_guard lock(mutex);
              events.push_back(progress);
              // The cancel hook reads this without taking the mutex, hence the atomic. It moves
              // only when an event arrives, so a body that sends no progress can't be cancelled
              // through this recorder unless the limit is 0.
              seen = progress.bytes_received;
              return ok();
            },
            [this] { return seen >= cancel_after; },
            {},
            {}};
  }
};

class Downloads : public testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so tests don't see each other's files. It lies
    // inside the lab folder, which the test program's main removes at the end, so no teardown is
    // needed here.
    folder_ = prepare_cache_folder(lab().dir / "app-data" / testing::UnitTest::GetInstance()->current_test_info()->name()).value();
  }
  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A file that can't be opened reads as an empty string, so a test that needs the file compares
  // its contents or size.
  std::string read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Splits the direct road into its two steps: the request, whose failure is passed on unchanged,
  // and then the body, with the total taken from the response's Content-Length header.
  Result<Bytes> to_memory_direct(const std::string& path, DownloadHooks hooks) {
    auto response = direct::direct_get({}, lab().origin_url(path), {});
    if (!response) return response.failure();
    return memory_download_task(*response, winhttp::content_length(response->headers()), hooks);
  }
  // The cache file is created only after the request has succeeded, so a failed connection touches
  // nothing in the folder. Ownership of the file then moves into the download.
  Result<FileOutcome> to_file_direct(const std::string& path, const std::string& name, DownloadHooks hooks) {
    auto response = direct::direct_get({}, lab().origin_url(path), {});
    if (!response) return response.failure();
    auto file = CacheFile::create(folder_ / name);
    if (!file) return file.failure();
    return file_download_direct(*response, winhttp::content_length(response->headers()), std::move(file).value(), hooks);
  }

  std::filesystem::path folder_;
};

TEST_F(Downloads, IntoMemoryOnBothRoadsWithTheirProgressRules) {
  Recorder winhttp_road, direct_road;
  auto proxied = memory_download_task_winhttp(through_basic_proxy(), lab().origin_url("/test/file/300000"), {},
                                              winhttp_road.hooks("a"));
  ASSERT_TRUE(proxied.ok()) << proxied.error();
  // The pattern repeats every 251 bytes, which doesn't line up with power-of-two buffers, so a
  // lost or repeated 8 KiB piece changes the values that follow.
  EXPECT_TRUE(winhttp::is_pattern(*proxied));
  EXPECT_EQ(proxied->size(), 300000u);
  auto direct = to_memory_direct("/test/file/300000", direct_road.hooks("b"));
  ASSERT_TRUE(direct.ok()) << direct.error();
  EXPECT_EQ(*direct, *proxied);

  // The cache files written behind the answers hold the same bytes, and nothing else is left.
  EXPECT_TRUE(folder_entries().empty());
  // The in-memory downloads wrote nothing to the folder; the cache copy is a separate step, taken
  // with the finished bytes.
  persist_download_task(folder_ / "proxied.bin", *proxied, persist_label_winhttp);
  persist_download_task(folder_ / "direct.bin", *direct, persist_label_direct);
  EXPECT_EQ(folder_entries(), (std::vector<std::string>{"direct.bin", "proxied.bin"}));
  EXPECT_EQ(read("proxied.bin"), std::string(proxied->begin(), proxied->end()));
  EXPECT_EQ(read("direct.bin"), read("proxied.bin"));

  for (auto* road : {&winhttp_road, &direct_road}) {
    ASSERT_FALSE(road->events.empty());
    EXPECT_EQ(road->events.back().bytes_received, 300000u);
    EXPECT_EQ(road->events.back().total_bytes, 300000u);
    EXPECT_DOUBLE_EQ(road->events.back().percentage, 100.0);
    // One event for each whole percent from 0 to 100 is the most a body of the announced length
    // can send.
    EXPECT_LE(road->events.size(), 101u);
  }
  EXPECT_EQ(winhttp_road.events.front().id, "a");
  EXPECT_EQ(direct_road.events.front().id, "b");
  // The direct road sends exact values: its first piece is 8192 of 300000 bytes.
  EXPECT_DOUBLE_EQ(direct_road.events.front().percentage, 8192.0 / 300000 * 100);
  // The platform road reports whole percentages, so dropping the fraction must leave the value
  // unchanged.
  for (const auto& event : winhttp_road.events) EXPECT_EQ(event.percentage, static_cast<std::int32_t>(event.percentage));
}

TEST_F(Downloads, NoLengthMeansNoProgress) {
  Recorder winhttp_road, direct_road;
  ASSERT_TRUE(memory_download_task_winhttp(through_basic_proxy(), lab().origin_url("/test/file/50000?length=no"), {},
                                           winhttp_road.hooks("a"))
                  .ok());
  ASSERT_TRUE(to_file_direct("/test/file/50000?length=no", "b.bin", direct_road.hooks("b")).ok());
  EXPECT_TRUE(winhttp_road.events.empty());
  EXPECT_TRUE(direct_road.events.empty());
  // The missing length costs only the progress events; the body still arrives complete.
  EXPECT_EQ(read("b.bin").size(), 50000u);
}

TEST_F(Downloads, ToAFileOnBothRoads) {
  Recorder winhttp_road, direct_road;
  auto status = file_download_task_winhttp(through_basic_proxy(), lab().origin_url("/test/file/100000"), {},
                                           folder_ / "proxied.bin", winhttp_road.hooks("a"));
  ASSERT_TRUE(status.ok()) << status.error();
  // The two roads report differently: the platform road returns the HTTP status, the direct one a
  // FileOutcome.
  EXPECT_EQ(*status, 200);
  auto outcome = to_file_direct("/test/file/100000", "direct.bin", direct_road.hooks("b"));
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(*outcome, FileOutcome::saved);
  EXPECT_EQ(folder_entries(), (std::vector<std::string>{"direct.bin", "proxied.bin"}));
  EXPECT_EQ(read("direct.bin"), read("proxied.bin"));
  EXPECT_EQ(read("direct.bin").size(), 100000u);
  // Each 8 KiB piece of 100,000 bytes is a whole percent of its own, so each sends; the last is 100.
  EXPECT_EQ(direct_road.events.size(), (100000u + 8191) / 8192);
  // Twelve full pieces make 98,304 bytes, and a thirteenth brings the remaining 1,696, so the
  // final event reports the full size.
  EXPECT_DOUBLE_EQ(direct_road.events.back().percentage, 100.0);
  EXPECT_DOUBLE_EQ(winhttp_road.events.back().percentage, 100.0);
}

TEST_F(Downloads, CancellingMidBodyLeavesTheGoodCopyAndNoPartialFile) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // download can touch the file.
  std::ofstream(folder_ / "book.bin") << "the good cached copy";
  const std::string slow = "/test/slow/400000?chunk=20000&delay=5";
  Recorder a, b, c, d;
  // The limit is a quarter of the 400,000-byte body. It is set before the transfers start, and
  // each one stops at the first cancel check after an event has reported 100,000 bytes or more.
  for (auto* recorder : {&a, &b, &c, &d}) recorder->cancel_after = 100000;

  EXPECT_EQ(memory_download_task_winhttp(through_basic_proxy(), lab().origin_url(slow), {}, a.hooks("a")).error(),
            "Canceled");
  EXPECT_EQ(to_memory_direct(slow, b.hooks("b")).error(), "Canceled");
  auto status = file_download_task_winhttp(through_basic_proxy(), lab().origin_url(slow), {}, folder_ / "book.bin",
                                           c.hooks("c"));
  EXPECT_EQ(status.error(), "Canceled");
  // Here cancelling is an outcome and not an error, unlike the three calls above, which fail with
  // "Canceled".
  EXPECT_EQ(*to_file_direct(slow, "book.bin", d.hooks("d")), FileOutcome::cancelled);

  // Two of the four transfers were aimed at this same name. The old copy survives because new
  // bytes go to a temporary file that takes the name only on commit, and the listing shows that
  // the temporary is gone too.
  EXPECT_EQ(folder_entries(), (std::vector<std::string>{"book.bin"}));
  EXPECT_EQ(read("book.bin"), "the good cached copy");
  // Shows that each transfer stopped mid-body: a run to the end would have reported all 400,000
  // bytes.
  for (auto* recorder : {&a, &b, &c, &d}) EXPECT_LT(recorder->seen, 400000u);
}

TEST_F(Downloads, RefusalsAndDroppedConnectionsLeaveNothing) {
  // One recorder serves every transfer in this test, since its events are not examined and its
  // limit is left at the default.
  Recorder recorder;
  EXPECT_EQ(memory_download_task_winhttp(through_basic_proxy(), lab().origin_url("/test/status/404"), {},
                                         recorder.hooks("a"))
                .error(),
            "HTTP error: 404");
  auto status = file_download_task_winhttp(through_basic_proxy(), lab().origin_url("/test/status/500"), {},
                                           folder_ / "b.bin", recorder.hooks("b"));
  // For a file download a refusal is a successful result that carries the status, so the caller
  // has to look at the number. The in-memory download above turns it into an error instead.
  EXPECT_EQ(*status, 500);

  auto dropped = memory_download_task_winhttp(through_basic_proxy(), lab().origin_url("/test/drop/400000"), {},
                                              recorder.hooks("c"));
  // Only the prefix is compared, which tells the roads apart: the platform road names its read
  // call, the direct road speaks of a chunk.
  EXPECT_TRUE(dropped.error().starts_with("WinHttpReadData failed: ")) << dropped.error();
  auto direct_dropped = to_memory_direct("/test/drop/400000", recorder.hooks("d"));
  EXPECT_TRUE(direct_dropped.error().starts_with("Failed to read chunk: ")) << direct_dropped.error();
  auto file_dropped = to_file_direct("/test/drop/400000", "e.bin", recorder.hooks("e"));
  EXPECT_TRUE(file_dropped.error().starts_with("Failed to read chunk: ")) << file_dropped.error();

  // Neither a finished file nor a temporary one may remain, even though the dropped file transfer
  // had already created its cache file.
  EXPECT_TRUE(folder_entries().empty());
}

// Persisting reports a failure as a line on standard error, not to its caller, so the test
// captures that stream to see it. The label selects the bracketed prefix of the line.
TEST_F(Downloads, AFailedCacheWriteCostsOnlyTheCacheFile) {
  std::ofstream(folder_ / "book.bin") << "the good cached copy";
  const Bytes bytes(100, 7);
  struct Case {
    std::filesystem::path target;
    std::string_view label;
    std::string line;
  };
  // The first target fails because its parent folder doesn't exist, and its whole line is fixed.
  // For the second, the expected text stops after the path, so the system's reason is left open.
  const Case cases[] = {
      {folder_ / "missing" / "book.bin", persist_label_direct,
       "[download_file_to_memory] Failed to persist " + (folder_ / "missing" / "book.bin").string() +
           ": No such file or directory (os error 2)\n"},
      // A folder stands under the name: the rename fails and the written copy goes.
      {folder_, persist_label_winhttp,
       "[download_file_to_memory_winhttp] Failed to persist " + folder_.string() + ": "},
  };
  for (const auto& c : cases) {
    // Capturing starts afresh for each case, so a line from the first can't satisfy the second.
    testing::internal::CaptureStderr();
    persist_download_task(c.target, bytes, c.label);
    EXPECT_TRUE(testing::internal::GetCapturedStderr().starts_with(c.line)) << c.line;
  }
  EXPECT_EQ(folder_entries(), (std::vector<std::string>{"book.bin"}));
  EXPECT_EQ(read("book.bin"), "the good cached copy");
}

}  // namespace
}  // namespace lmf::downloads
