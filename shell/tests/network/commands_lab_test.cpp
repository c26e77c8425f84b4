// The page's HTTP and download commands end to end against the lab, as the dispatcher runs them:
// the direct road when the desktop names no proxy, the platform client's road behind the lab's
// Basic proxy once it does.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "lab/lab.h"
#include "framework/services/http.h"
#include "lib/dispatcher.h"
#include "network/base64.h"
#include "recording_sink.h"
#include "support/test_app.h"

namespace lmf {
namespace {

using lab::lab;
using nlohmann::json;

// The variable is set for the whole process, so the last app made decides where every app in it
// that reads the variable afterwards keeps its data.
AppHandle app_with_data_in(const std::filesystem::path& folder) {
  auto core = std::make_shared<AppCore>();
  core->context.config.identifier = "com.lumenleaf.nativeapp";
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  return AppHandle(core);
}

// A file written behind an answer, given a few seconds to appear.
bool appears(const std::filesystem::path& path) {
  // At most 500 waits of 10 ms, or about five seconds. The check after the loop tells a file that
  // came from a wait that ran out.
  for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(path);
}

// Sends the command through the dispatcher, which has to accept it, and then waits for the
// outcome. Errors come back in the outcome, so callers can check their text.
Outcome call(const AppHandle& app, const std::string& command, json args) {
  test::Call invoke(command, std::move(args));
  EXPECT_TRUE(app_invoke_handler(app, invoke.invoke));
  return invoke.wait();
}

// Every test starts on the direct road with a data folder of its own. Calling behind_basic_proxy()
// moves it to the proxied road, and it stays there until TearDown.
class Commands : public testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so a file cached by one test cannot satisfy or upset
    // another's check for the same file name.
    data_ = lab().dir / "xdg-data" / testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(data_);
    app_ = std::make_unique<AppHandle>(app_with_data_in(data_));
  }
  void TearDown() override {
    // Desktop settings outlast the test. Without this the next test would begin behind the proxy,
    // and its direct round would not be direct.
    GSettings* settings = g_settings_new("org.gnome.system.proxy");
    g_settings_set_string(settings, "mode", "none");
    g_object_unref(settings);
  }
  // The app already exists when this runs, so the tests rely on the proxy settings being looked up
  // after the app is made.
  void behind_basic_proxy() {
    GSettings* settings = g_settings_new("org.gnome.system.proxy");
    GSettings* http = g_settings_get_child(settings, "http");
    g_settings_set_string(http, "host", "localhost");
    g_settings_set_int(http, "port", lab().squid_basic);
    g_settings_set_boolean(http, "use-authentication", true);
    g_settings_set_string(http, "authentication-user", lab().user.c_str());
    g_settings_set_string(http, "authentication-password", lab().password.c_str());
    // The mode comes last, so the proxy is switched on only once its host, port and credentials
    // are in place.
    g_settings_set_string(settings, "mode", "manual");
    g_object_unref(http);
    g_object_unref(settings);
  }
  // Mirrors where the download commands put their files under the data folder. The first part is
  // the identifier set in app_with_data_in.
  std::filesystem::path cached(const std::string& name) const {
    return data_ / "com.lumenleaf.nativeapp" / "lumenleaf" / name;
  }
  // All downloads share this id unless a test replaces it. Tests that cancel must do so, because a
  // cancelled id stays in the set and would stop later downloads.
  json download(const std::string& path, const std::string& name) {
    return {{"id", "1700000000000-0.25"}, {"url", lab().origin_url(path)}, {"filename", name}, {"headers", nullptr}};
  }

  std::filesystem::path data_;
  std::unique_ptr<AppHandle> app_;
};

TEST_F(Commands, AppFetchAnswersTheRecordOnBothRoads) {
  // The direct round has to come first, since nothing inside the loop turns the proxy off again.
  for (bool proxied : {false, true}) {
    if (proxied) behind_basic_proxy();
    auto answer = call(*app_, "should_use_proxy_fetch", json::object());
    EXPECT_EQ(std::get<json>(*answer), proxied);
    answer = call(*app_, "app_fetch", {{"request", {{"url", lab().origin_url("/test/cookies")}}}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    // The record's members in its own order, both cookies in theirs.
    const std::string text = json_text(*answer);
    EXPECT_TRUE(text.starts_with(R"({"status":200,"headers":[["Set-Cookie","a=1; Path=/"],["Set-Cookie","b=2; Path=/"],)"))
        << text;
    // "b2s=" is the body "ok" in base64.
    EXPECT_TRUE(text.ends_with(R"(]],"body_b64":"b2s="})")) << text;
  }
  EXPECT_EQ(call(*app_, "app_fetch", {{"request", {{"method", "GET"}}}}).error(),
            "invalid args `request` for command `app_fetch`: missing field `url`");
  // "QQ" lacks its padding. The decoder's own text is passed on behind a prefix.
  EXPECT_EQ(call(*app_, "app_fetch", {{"request", {{"url", lab().origin_url("/")}, {"body_b64", "QQ"}}}}).error(),
            "Invalid base64: Invalid padding");
}

// A body of every byte value, larger than curl's own buffers.
std::vector<std::uint8_t> upload_body() {
  std::vector<std::uint8_t> body(700'001);
  // 7 is odd, so i * 7 takes all 256 byte values in each run of 256, and i / 256 shifts every run
  // by one. Byte 0 is 0 and byte 256 is 1, so a block that is lost, repeated or swapped with its
  // neighbour shows up.
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  return body;
}

// What the lab's echo received as the body.
std::vector<std::uint8_t> echoed_body(std::string_view answer_text) {
  auto echoed = json::parse(answer_text);
  auto decoded = network::base64_decode(echoed.at("body_b64").get<std::string>());
  // Bytes that do not decode become an empty body, which cannot equal the one sent, so the
  // caller's comparison fails.
  return decoded ? *decoded : std::vector<std::uint8_t>{};
}

TEST_F(Commands, AppFetchSendsTheCallsBytesAsTheBodyOnBothRoads) {
  const auto body = upload_body();
  const json request = {{"url", lab().origin_url("/test/echo")}, {"method", "POST"}};
  for (bool proxied : {false, true}) {
    if (proxied) behind_basic_proxy();
    // The bytes travel beside the JSON arguments and not inside them, which spares the caller the
    // base64 form.
    test::Call invoke("app_fetch", CommandArgs::json_and_bytes("app_fetch", {{"request", request}}, body));
    ASSERT_TRUE(app_invoke_handler(*app_, invoke.invoke));
    auto answer = invoke.wait();
    ASSERT_TRUE(answer.ok()) << answer.error();
    auto record = json::parse(json_text(*answer));
    EXPECT_EQ(record.at("status"), 200);
    // Two layers are undone here. The record's body_b64 holds the echo's JSON answer, and that
    // answer has a body_b64 of its own with the bytes the server received.
    auto text = network::base64_decode(record.at("body_b64").get<std::string>());
    ASSERT_TRUE(text);
    EXPECT_EQ(echoed_body(std::string(text->begin(), text->end())), body) << (proxied ? "proxied" : "direct");
  }
  // A copy of the request with a second body added. With two bodies the command refuses and does
  // not pick one.
  json both = request;
  both["body_b64"] = "QQ==";
  test::Call twice("app_fetch", CommandArgs::json_and_bytes("app_fetch", {{"request", both}}, body));
  ASSERT_TRUE(app_invoke_handler(*app_, twice.invoke));
  EXPECT_EQ(twice.wait().error(), "invalid args `request` for command `app_fetch`: a body both in body_b64 and as the call's bytes");
}

TEST_F(Commands, TheHttpBridgeSendsTheCallsBytesAsTheBody) {
  // Here the service is driven directly and not through the dispatcher, in three steps: fetch
  // gives a resource id, fetch_send gives the head for it, and fetch_read_body gives the body
  // piece by piece.
  HttpService http;
  ASSERT_TRUE(http.initialize(*app_).ok());
  auto run = [&](const std::string& command, CommandArgs args) {
    test::Call invoke("plugin:http|" + command, std::move(args));
    // With the dispatcher passed by, the test has to fill in the scope itself. The pattern admits
    // plain http addresses, the lab's among them.
    invoke.invoke.scope.allow = {{{"url", "http://**"}}};
    http.handle(*app_, command, std::move(invoke.invoke));
    return invoke.wait();
  };
  const auto body = upload_body();
  const json config = {{"url", lab().origin_url("/test/echo")}, {"method", "PUT"}, {"headers", json::array({json::array({"Content-Type", "application/x-test"})})}};
  auto rid = run("fetch", CommandArgs::json_and_bytes("plugin:http|fetch", {{"clientConfig", config}}, body));
  ASSERT_TRUE(rid.ok()) << rid.error();
  json ids = {{"rid", std::get<json>(*rid)}};
  auto head = run("fetch_send", CommandArgs::json("plugin:http|fetch_send", ids));
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(std::get<json>(*head).at("status"), 200);
  std::string text;
  // Each call takes the next piece of the body, so the pieces must be joined in the order they
  // come. The type of the answer marks the end: bytes while there is more, JSON once it is over.
  for (;;) {
    auto piece = run("fetch_read_body", CommandArgs::json("plugin:http|fetch_read_body", ids));
    ASSERT_TRUE(piece.ok()) << piece.error();
    if (std::holds_alternative<json>(*piece)) break;  // null at the end
    const auto& bytes = std::get<Bytes>(*piece);
    text.append(bytes.begin(), bytes.end());
  }
  EXPECT_EQ(json::parse(text).at("method"), "PUT");
  EXPECT_EQ(echoed_body(text), body);

  json both = config;
  both["data_b64"] = "QQ==";
  EXPECT_EQ(run("fetch", CommandArgs::json_and_bytes("plugin:http|fetch", {{"clientConfig", both}}, body)).error(),
            "invalid args `clientConfig`: a body both in data_b64 and as the call's bytes");
}

TEST_F(Commands, DownloadsIntoMemoryAndTheCacheOnBothRoads) {
  for (bool proxied : {false, true}) {
    if (proxied) behind_basic_proxy();
    const std::string name = proxied ? "proxied.bin" : "direct.bin";
    auto answer = call(*app_, "download_file_to_memory", download("/test/file/100000", name));
    ASSERT_TRUE(answer.ok()) << answer.error();
    // A body of this size comes as one finished buffer, unlike the 3000000 bytes further down,
    // which are handed over while they still arrive.
    const auto& bytes = *std::get<SharedBytes>(*answer);
    EXPECT_EQ(bytes.size(), 100000u);
    EXPECT_TRUE(winhttp::is_pattern(bytes));
    // The cache file is written behind the answer.
    EXPECT_TRUE(appears(cached(name)));
    EXPECT_EQ(std::filesystem::file_size(cached(name)), 100000u);

    // A refusal is the HTTP error it is on both roads, and leaves no file.
    EXPECT_EQ(call(*app_, "download_file_to_memory", download("/test/status/404", "missing.bin")).error(),
              "HTTP error: 404");
    EXPECT_FALSE(std::filesystem::exists(cached("missing.bin")));
    // The name has no separator, yet the two dots alone are enough to have it refused.
    EXPECT_EQ(call(*app_, "download_file_to_memory", download("/test/file/10", "a..b")).error(),
              "Invalid filename: potential path traversal detected");
  }
}

// The bytes of an answer handed over as they come, read as the page reads them: to their end, or
// to the failure that cut them short.
Result<std::string> read_as_they_come(const FillingAnswer& answer) {
  // `have` is the count of bytes known to be in. Each wait returns a larger count or the reason
  // the filling stopped, and the buffer is read only after the count reaches the full length.
  std::size_t have = 0;
  while (have < answer.filling->length()) {
    auto in = answer.filling->wait_beyond(have);
    if (!in) return in.failure();
    have = *in;
  }
  return std::string(reinterpret_cast<const char*>(answer.bytes->data()), answer.filling->length());
}

// What the page ends with: "ok", or the text it is rejected with, early or late.
std::string as_the_page_hears(Outcome outcome) {
  // A failure can come as the outcome itself or only while the bytes fill in. Folding both into
  // one text lets a test check the reason without depending on which came first.
  if (!outcome) return outcome.error();
  const auto* early = std::get_if<FillingAnswer>(&*outcome);
  if (!early) return "ok";
  auto read = read_as_they_come(*early);
  return read ? "ok" : read.error();
}

TEST_F(Commands, HandsALargeBookToThePageAsItComesOnBothRoads) {
  for (bool proxied : {false, true}) {
    if (proxied) behind_basic_proxy();
    const std::string name = proxied ? "proxied.bin" : "direct.bin";
    auto answer = call(*app_, "download_file_to_memory", download("/test/file/3000000", name));
    ASSERT_TRUE(answer.ok()) << answer.error();
    const auto* early = std::get_if<FillingAnswer>(&*answer);
    // A finished buffer would pass the size checks as well, so the kind of answer is asserted by
    // itself.
    ASSERT_NE(early, nullptr) << "answered once the head was in";
    auto bytes = read_as_they_come(*early);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(bytes->size(), 3000000u);
    EXPECT_TRUE(winhttp::is_pattern(std::vector<std::uint8_t>(bytes->begin(), bytes->end())));
    EXPECT_TRUE(appears(cached(name)));
    EXPECT_EQ(std::filesystem::file_size(cached(name)), 3000000u);

    // Cut short half-way, by the peer or by the page: the page hears why, no cache file is left,
    // and a cancelled id stays in the set.
    auto dropped = as_the_page_hears(call(*app_, "download_file_to_memory", download("/test/drop/3000000", "dropped.bin")));
    // Each road has its own client, so the same dropped connection is worded differently.
    EXPECT_TRUE(dropped.starts_with(proxied ? "WinHttpReadData failed: " : "Failed to read chunk: ")) << dropped;
    // 3000000 bytes in pieces of 100000 make 30 pieces with a pause between them, which leaves the
    // cancel time to arrive while the body is still coming.
    auto slow = download("/test/slow/3000000?chunk=100000&delay=10", "cancelled.bin");
    // Each round needs a fresh id. The first round's id is still in the set and would stop the
    // second round's download at once.
    slow["id"] = proxied ? "cancelled-proxied" : "cancelled-direct";
    auto cancelled = call(*app_, "download_file_to_memory", slow);
    // The answer was given before the cancel, so it is a success, and the cancel shows only when
    // the bytes are read.
    ASSERT_TRUE(cancelled.ok()) << cancelled.error();
    ASSERT_TRUE(call(*app_, "cancel_download", {{"id", slow["id"]}}).ok());
    EXPECT_EQ(as_the_page_hears(std::move(cancelled)), "Canceled");
    EXPECT_EQ(as_the_page_hears(call(*app_, "download_file_to_memory", slow)), "Canceled") << "the id stays";
    // Cache files are written behind the answer, so a file left by mistake might appear late. The
    // pause gives it time to show before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(cached("dropped.bin")));
    EXPECT_FALSE(std::filesystem::exists(cached("cancelled.bin")));
  }
}

TEST_F(Commands, DownloadsToAFileWithAResultRecord) {
  for (bool proxied : {false, true}) {
    if (proxied) behind_basic_proxy();
    auto answer = call(*app_, "download_file", download("/test/file/20000", "media.bin"));
    ASSERT_TRUE(answer.ok()) << answer.error();
    // Dumping the path as JSON quotes and escapes it just as the record does. Both rounds use the
    // same name, so the second one meets an existing file and must still answer with the same
    // path.
    EXPECT_EQ(json_text(*answer), R"({"success":true,"file_path":)" + json(cached("media.bin").string()).dump() +
                                      R"(,"error":null})");

    // This command reports a failed download as a successful call whose record says false. The
    // empty name below is different: it fails the call itself.
    answer = call(*app_, "download_file", download("/test/status/500", "broken.bin"));
    EXPECT_EQ(json_text(*answer), R"({"success":false,"file_path":null,"error":"HTTP error: 500"})");
    answer = call(*app_, "download_file", download("/test/file/10", "sub/x.bin"));
    EXPECT_EQ(json_text(*answer),
              R"({"success":false,"file_path":null,"error":"Invalid filename: potential path traversal detected"})");
    EXPECT_EQ(call(*app_, "download_file", download("/test/file/10", "")).error(),
              "Invalid filename: cannot extract file name component");
    EXPECT_FALSE(std::filesystem::exists(cached("broken.bin")));
  }
}

TEST_F(Commands, ACancelBeforeTheDownloadStopsItAndStaysUntilSuccess) {
  auto args = download("/test/file/50000", "cancelled.bin");
  // An id of its own keeps this cancel away from the downloads that use the default id.
  args["id"] = "cancelled-early";
  // The cancel is accepted although no download with this id has started, and it is kept for the
  // one that comes later.
  ASSERT_TRUE(call(*app_, "cancel_download", {{"id", "cancelled-early"}}).ok());
  EXPECT_EQ(call(*app_, "download_file_to_memory", args).error(), "Canceled");
  EXPECT_EQ(call(*app_, "download_file_to_memory", args).error(), "Canceled");  // the id stays
  // Here the id leaves the set even though the download ended as cancelled.
  // download_file_to_memory left it there twice, so the order of these calls matters.
  EXPECT_EQ(json_text(*call(*app_, "download_file", args)), R"({"success":false,"file_path":null,"error":"Canceled"})");
  // download_file removed it when it ended.
  EXPECT_TRUE(call(*app_, "download_file_to_memory", args).ok());
  // The download that was stopped before now runs to its end, cache file included.
  EXPECT_TRUE(appears(cached("cancelled.bin")));
}

}  // namespace
}  // namespace lmf
