// The feed check and the installer download over both roads: the platform client through a
// proxy (the scripted peer doubles as one) and the direct client, against a scripted feed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "scripted_http_peer.h"
#include "test_files.h"
#include "test_signing.h"
#include "updater/update_tasks.h"

namespace lmf::updater {
namespace {

namespace fs = std::filesystem;
using test::ScriptedResponse;

// The parameter of the fixture: every UpdateRoads test runs once for each road.
enum class Road { Direct, Proxy };
// GoogleTest finds this by its name and uses it to show the parameter in messages.
void PrintTo(Road road, std::ostream* os) { *os << (road == Road::Direct ? "direct" : "proxy"); }

// Filled up to exactly 300000 bytes, which the peer sends in five writes of at most 64 KiB, so a
// download does not arrive in a single piece.
std::string installer_body() {
  std::string body = "#!/bin/sh\nexit 0\n";
  for (int i = 0; body.size() < 300'000; ++i) body += static_cast<char>('a' + i % 26);
  return body;
}

class UpdateRoads : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    // The road is chosen here. With the proxy set, requests go to the scripted peer as a forward
    // proxy; with an empty configuration the direct client is used. Both ways end at the same
    // peer, so the scripted answers serve both.
    proxy_.proxy_settings = [this]() -> Result<platform::IeProxyConfig> {
      platform::IeProxyConfig config;
      if (GetParam() == Road::Proxy) config.proxy = "127.0.0.1:" + std::to_string(peer_.port());
      return config;
    };
    // Automatic proxy lookup finds nothing, which leaves the setting above as the only source of a
    // proxy.
    proxy_.proxy_lookup = [](const platform::AutoProxyQuery&) { return std::optional<std::string>(); };
    // The names in double braces are placeholders that the code under test fills in; the first
    // test checks the finished query.
    entry_ = {{"endpoints", {peer_.url(kFeed + std::string("?brand=lumenleaf&target={{target}}-{{arch}}&currentVersion={{current_version}}"))}},
              {"pubkey", test::test_pubkey_setting()}};
    // The context holds pointers to entry_ and proxy_, so a later change to entry_, such as
    // removing the key, shows in the next call.
    context_.updater_entry = &entry_;
    context_.current_version = "6.1.14";
    context_.transport.platform = &proxy_;
    context_.transport.direct.connect_timeout = std::chrono::seconds(5);

    installer_ = installer_body();
    test::write_text(dir_ / "release.run", installer_);
    // The trusted comment names 6.2.0, the version the good manifests offer. A comment naming
    // another version is refused, as the replay case below shows.
    signature_ = sign("-t 'timestamp:1\tfile:Lumenleaf_6.2.0.run\tversion:6.2.0'");
    peer_.answer(kInstaller, {200, installer_});
  }

  // Signs release.run and returns the base64 form that the manifest carries. Each call returns its
  // own text, so signature_ stays usable after another signing.
  std::string sign(const std::string& flags, const fs::path& secret = test::test_key_dir() / "test-update.key") {
    return test::base64_of(test::sign_file(dir_ / "release.run", flags, secret));
  }

  // Scripts a manifest with a Linux entry only. A second call replaces the first answer, so one
  // test can go through several releases.
  void offer(const std::string& version, const std::string& signature, bool mandatory = false) {
    nlohmann::ordered_json manifest = {
        {"version", version}, {"notes", "Faster search"}, {"pub_date", "2025-03-01"}, {"mandatory", mandatory},
        {"platforms", {{"linux-x86_64", {{"signature", signature}, {"url", peer_.url(kInstaller)}}}}}};
    peer_.answer(kFeed, {200, manifest.dump()});
  }

  // Runs the whole task: feed, download, check and write. Progress is added to events_, which is
  // not cleared between calls.
  Result<fs::path> install(const std::optional<std::string>& token = std::nullopt) {
    return update_download_task(context_, token, folder_, [this](const UpdateProgress& p) { events_.push_back(p); });
  }

  // Gives one text for both outcomes, so an install that wrongly succeeds shows the path it wrote
  // in the failure message.
  std::string failure_of(const Result<fs::path>& r) const { return r.ok() ? "written " + r->string() : r.error(); }
  // The folder does not exist at the start, so a missing folder counts as nothing written, just
  // like an empty one.
  bool nothing_written() const { return !fs::exists(folder_) || fs::is_empty(folder_); }
  bool through_proxy() const { return GetParam() == Road::Proxy; }

  static constexpr const char* kFeed = "/api/lmf/v14/desktopUpdate";
  static constexpr const char* kInstaller = "/releases/Lumenleaf_6.2.0.run";

  test::ScriptedHttpPeer peer_;
  test::TempDir temp_;
  const fs::path& dir_ = temp_.path();
  // Built from dir_, which must therefore be declared above it.
  fs::path folder_ = dir_ / "cache/updates";
  winhttp::ClientEnvironment proxy_;
  nlohmann::ordered_json entry_;
  UpdateContext context_;
  std::string installer_, signature_;
  std::vector<UpdateProgress> events_;
};

TEST_P(UpdateRoads, CheckAsksTheFeedForThisPlatformAndVersion) {
  peer_.answer(kFeed, {204, ""});
  auto info = update_check_task(context_, std::nullopt);
  ASSERT_TRUE(info.ok()) << info.error();
  EXPECT_EQ(to_json(*info).dump(),
            R"({"available":false,"version":null,"current_version":"6.1.14","notes":null,"pub_date":null,"mandatory":false})");
  auto requests = peer_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].through_proxy(), through_proxy());
  // Only the end of the target is compared, because a proxy receives the full address and the
  // direct road sends just the path.
  EXPECT_TRUE(requests[0].target.ends_with(std::string(kFeed) + "?brand=lumenleaf&target=linux-x86_64&currentVersion=6.1.14"))
      << requests[0].target;
  EXPECT_FALSE(requests[0].has_header("Authorization"));
}

TEST_P(UpdateRoads, CheckOffersANewerReleaseWithTheToken) {
  offer("6.2.0", signature_, true);
  auto info = update_check_task(context_, std::string("tok-123"));
  ASSERT_TRUE(info.ok()) << info.error();
  EXPECT_EQ(to_json(*info).dump(),
            R"({"available":true,"version":"6.2.0","current_version":"6.1.14","notes":"Faster search","pub_date":"2025-03-01","mandatory":true})");
  EXPECT_EQ(peer_.requests().at(0).header("Authorization"), "Bearer tok-123");
}

TEST_P(UpdateRoads, CheckFailuresCarryTheirRoadsTexts) {
  // The address with its placeholders filled in, as the direct road's error texts quote it, twice
  // over.
  std::string url = peer_.url(std::string(kFeed) + "?brand=lumenleaf&target=linux-x86_64&currentVersion=6.1.14");
  struct Case { ScriptedResponse answer; std::string direct, proxy; };
  // The HTTP errors differ by road, since each client words its own. The manifest error is the
  // same on both. Its column 12 is the digit 1, which follows the eleven characters of
  // {"version":.
  for (const auto& c : {Case{{404, "gone"}, "Failed to fetch " + url + ": " + url + ": status code 404", "HTTP error 404"},
                        Case{{500, "oops"}, "Failed to fetch " + url + ": " + url + ": status code 500", "HTTP error 500"},
                        Case{{200, "{\"version\":1}"}, "Invalid update manifest: invalid type: integer `1`, expected a string at line 1 column 12",
                             "Invalid update manifest: invalid type: integer `1`, expected a string at line 1 column 12"}}) {
    peer_.answer(kFeed, c.answer);
    auto info = update_check_task(context_, std::nullopt);
    ASSERT_FALSE(info.ok());
    EXPECT_EQ(info.error(), through_proxy() ? c.proxy : c.direct);
  }
}

TEST_P(UpdateRoads, InstallWritesTheVerifiedInstallerWithProgress) {
  offer("6.2.0", signature_);
  auto path = install(std::string("tok-123"));
  ASSERT_TRUE(path.ok()) << path.error();
  // The file name is made from the offered version, not taken from the last part of the download
  // address.
  EXPECT_EQ(*path, folder_ / "Lumenleaf_update_6.2.0.run");
  EXPECT_EQ(test::read_text(*path), installer_);

  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.back().percentage, 100);
  EXPECT_EQ(events_.back().downloaded, installer_.size());
  for (std::size_t i = 0; i < events_.size(); ++i) {
    EXPECT_EQ(events_[i].total, installer_.size());
    if (i > 0) {
      // Strictly rising values also rule out a percentage sent twice.
      EXPECT_GT(events_[i].percentage, events_[i - 1].percentage) << "each value once, rising";
    }
  }
  auto requests = peer_.requests();
  // Exactly one request to the feed and then one for the installer, so the indexes below are
  // fixed.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer tok-123");
  EXPECT_FALSE(requests[1].has_header("Authorization")) << "the token stays with the feed";
  EXPECT_EQ(requests[1].through_proxy(), through_proxy());
}

TEST_P(UpdateRoads, WithoutAnAnnouncedLengthNoProgressIsSent) {
  offer("6.2.0", signature_);
  // The body goes out as 30 chunks of 10000 bytes with no Content-Length, so the total is unknown
  // and not even a final 100 is reported.
  ScriptedResponse chunked{200, installer_};
  chunked.chunked = true;
  chunked.piece = 10'000;
  peer_.answer(kInstaller, chunked);
  auto path = install();
  ASSERT_TRUE(path.ok()) << path.error();
  EXPECT_EQ(test::read_text(*path), installer_);
  EXPECT_TRUE(events_.empty());
}

TEST_P(UpdateRoads, EveryBadReleaseIsRefusedBeforeAnythingIsWritten) {
  const char* kRefused = "Update signature verification failed";
  auto changed = installer_;
  // One bit in the middle changes and the size stays the same, so only the signature can tell the
  // two bodies apart.
  changed[changed.size() / 2] ^= 1;
  struct Case { const char* name; std::string signature; std::string served; std::string text; };
  // In the replay case the signature is genuine and fits the served bytes, but its trusted comment
  // names 6.1.0 while the manifest offers 6.2.0. The garbled one fails earlier, at the base64
  // step: 37 is the character code of '%', found at offset 0.
  for (const auto& c : {Case{"flipped byte", signature_, changed, kRefused},
                        Case{"legacy", sign("-l"), installer_, kRefused},
                        Case{"other key", sign("", test::make_key_pair(dir_, "other")), installer_, kRefused},
                        Case{"older release replayed", sign("-t 'version:6.1.0'"), installer_, kRefused},
                        Case{"garbled signature", "%%%", installer_, "Invalid signature base64: Invalid symbol 37, offset 0."}}) {
    offer("6.2.0", c.signature);
    peer_.answer(kInstaller, {200, c.served});
    EXPECT_EQ(failure_of(install()), c.text) << c.name;
    // Checked after every case, since a file left by one would hide what the next one does.
    EXPECT_TRUE(nothing_written()) << c.name;
  }
}

TEST_P(UpdateRoads, InstallFindsNothingToInstall) {
  peer_.answer(kFeed, {204, ""});
  EXPECT_EQ(failure_of(install()), "No update available");
  // The offered version equals the running one, so a valid signature makes no difference.
  offer("6.1.14", signature_);
  EXPECT_EQ(failure_of(install()), "No update available");
  // A newer version, but only for Windows, which gets a text of its own naming the platform.
  peer_.answer(kFeed, {200, R"({"version":"6.2.0","platforms":{"windows-x86_64":{"signature":"s","url":"u"}}})"});
  EXPECT_EQ(failure_of(install()), "No update available for platform linux-x86_64");
  // The feed still offers nothing for Linux here, yet the expected text is now about the key, so
  // the missing key must be noticed before the missing platform.
  entry_.erase("pubkey");
  EXPECT_EQ(failure_of(install()), "No updater pubkey configured");
  EXPECT_TRUE(nothing_written());
}

TEST_P(UpdateRoads, DownloadFailuresCarryTheirRoadsTexts) {
  offer("6.2.0", signature_);
  peer_.answer(kInstaller, {404, "missing"});
  EXPECT_EQ(failure_of(install()), through_proxy() ? "HTTP error 404"
                                                   : "Failed to download installer: " + peer_.url(kInstaller) + ": status code 404");
  // An announced length beyond the cap is refused before the body is held.
  peer_.answer(kInstaller, {200, installer_, std::string("2000000000")});
  // The header claims 2000000000 bytes, above the limit of 1073741824, while the real body has
  // 300000. The refusal can only come from the announced length.
  EXPECT_EQ(failure_of(install()), "Installer too large: the limit is 1 GiB (1073741824 bytes)");
  EXPECT_TRUE(nothing_written());
}

// The generator gives the runs readable names that end in Direct or Proxy instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(BothRoads, UpdateRoads, ::testing::Values(Road::Direct, Road::Proxy),
                         [](const auto& param_info) { return param_info.param == Road::Direct ? "Direct" : "Proxy"; });

}  // namespace
}  // namespace lmf::updater
