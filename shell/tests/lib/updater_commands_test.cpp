// The two updater commands as the dispatcher runs them, on a shell without a display, against a
// scripted feed reached directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/app_core.h"
#include "lib/dispatcher.h"
#include "scripted_http_peer.h"
#include "support/test_app.h"
#include "test_files.h"
#include "test_signing.h"

namespace lmf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test gets its own peer, temporary folder and core. The tests script the feed with offer()
// or a 204, run a command through call(), then look at the answer, the peer's requests and the
// files left behind.
class UpdaterCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy named in the environment would draw requests away from the scripted peer.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    // The identifier is also the folder name that updates() expects under the cache folder, so the
    // two must change together.
    core_->context.config.identifier = "com.lumenleaf.nativeapp";
    core_->context.package.version = "6.1.14";
    core_->context.config.plugins["updater"] = {
        {"endpoints", {peer_.url("/feed?target={{target}}-{{arch}}&currentVersion={{current_version}}")}},
        {"pubkey", updater::test::test_pubkey_setting()},
        {"windows", {{"installMode", "quiet"}}}};
    // The first entry is the program's own path. Only the second is expected to reach the
    // installer.
    core_->launch_args = {"/opt/lumenleaf/lumenleaf", "lumenleaf://read/12/34"};

    // An installer that writes down how it was started.
    installer_ = "#!/bin/sh\nprintf '%s\\n' \"$@\" >'" + (dir_ / "started").string() + "'\n";
    // The same bytes are signed from disk and served by the peer. If they differed, even the good
    // signature would not match the download.
    updater::test::write_text(dir_ / "release.run", installer_);
    peer_.answer("/Lumenleaf_6.2.0.run", {200, installer_});
  }

  void offer(const std::string& signature) {
    // The platform key has to match the target and architecture of the running build, which ties
    // these tests to 64-bit x86 Linux.
    json manifest = {{"version", "6.2.0"},
                     {"platforms", {{"linux-x86_64", {{"signature", signature}, {"url", peer_.url("/Lumenleaf_6.2.0.run")}}}}}};
    peer_.answer("/feed", {200, manifest.dump()});
  }
  std::string good_signature() {
    // The signature is made with the same version text as the manifest offers.
    return updater::test::base64_of(updater::test::sign_file(dir_ / "release.run", "-t 'version:6.2.0'"));
  }

  Outcome call(const std::string& command, json args) {
    test::Call call(command, std::move(args));
    EXPECT_TRUE(app_invoke_handler(app_, call.invoke));
    return call.wait();
  }
  fs::path updates() const { return dir_ / "cache/com.lumenleaf.nativeapp/updates"; }

  updater::test::ScriptedHttpPeer peer_;
  updater::test::TempDir temp_;
  // A reference into temp_, so temp_ must be declared before it. In the same way app_ is built
  // from core_.
  const fs::path& dir_ = temp_.path();
  std::shared_ptr<AppCore> core_ = std::make_shared<AppCore>();
  AppHandle app_{core_};
  std::string installer_;
};

TEST_F(UpdaterCommands, CheckAnswersWithTheOffer) {
  offer(good_signature());
  auto answer = call("updater_check", {{"token", "tok"}});
  ASSERT_TRUE(answer) << answer.error();
  // The comparison is on text, so the order of the members counts too. The manifest gives no
  // notes, date or mandatory flag, which come out as null, null and false.
  EXPECT_EQ(json_text(*answer),
            R"({"available":true,"version":"6.2.0","current_version":"6.1.14","notes":null,"pub_date":null,"mandatory":false})");
  auto request = peer_.requests().at(0);
  EXPECT_EQ(request.target, "/feed?target=linux-x86_64&currentVersion=6.1.14");
  EXPECT_EQ(request.header("Authorization"), "Bearer tok");
}

TEST_F(UpdaterCommands, ReadTheirTokenStrictly) {
  peer_.answer("/feed", {204});
  // A number or boolean is refused with its type and value named, and is not turned into a string.
  EXPECT_EQ(call("updater_check", {{"token", 5}}).error(),
            "invalid args `token` for command `updater_check`: invalid type: integer `5`, expected a string");
  EXPECT_EQ(call("updater_download_and_install", {{"token", false}}).error(),
            "invalid args `token` for command `updater_download_and_install`: invalid type: boolean `false`, expected a string");
  EXPECT_TRUE(call("updater_check", json::object()));  // absent, like null
  EXPECT_FALSE(peer_.requests().back().has_header("Authorization"));
}

TEST_F(UpdaterCommands, CheckWithoutConfigurationSaysSo) {
  core_->context.config.plugins.erase("updater");
  EXPECT_EQ(call("updater_check", {{"token", nullptr}}).error(), "No updater config present");
}

TEST_F(UpdaterCommands, InstallStartsTheVerifiedInstallerWithTheModesSwitches) {
  offer(good_signature());
  auto answer = call("updater_download_and_install", {{"token", nullptr}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(std::get<json>(*answer), nullptr);
  auto installer = updates() / "Lumenleaf_update_6.2.0.run";
  EXPECT_EQ(updater::test::read_text(installer), installer_);
  // The installer runs as a process of its own and may write after the answer is in. 100 waits of
  // 20 ms give it about two seconds.
  for (int i = 0; i < 100 && !fs::exists(dir_ / "started"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The script prints one argument per line, so this pins their order as well. What follows /ARGS
  // is the launch arguments without the program path.
  EXPECT_EQ(updater::test::read_text(dir_ / "started"), "/S\n/R\n/UPDATE\n/ARGS\nlumenleaf://read/12/34\n");
}

TEST_F(UpdaterCommands, InstallRefusesABadReleaseAndKeepsRunning) {
  // This signs the right file but with another option and without the version text, and the
  // release is refused with no installer left in the updates folder.
  offer(updater::test::base64_of(updater::test::sign_file(dir_ / "release.run", "-l")));
  EXPECT_EQ(call("updater_download_and_install", {{"token", nullptr}}).error(), "Update signature verification failed");
  EXPECT_FALSE(fs::exists(updates() / "Lumenleaf_update_6.2.0.run"));
  // The new answer replaces the offer. A 204 is a success for updater_check but an error for the
  // install command.
  peer_.answer("/feed", {204});
  EXPECT_EQ(call("updater_download_and_install", {{"token", nullptr}}).error(), "No update available");
  EXPECT_FALSE(fs::exists(dir_ / "started"));
}

}  // namespace
}  // namespace lmf
