/*
 * Covers a deep link's way through the program, from sorting its text to acting on it. The first
 * tests feed tables to the functions that classify and normalise a link. The later ones run the
 * delivery event, a second start and the setup at launch, and compare both the printed lines and
 * the link left in the shared pending slot. Reading that slot empties it, so each case reads it
 * once and leaves it clean for the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/app_core.h"
#include "framework/services/deep_link.h"
#include "lib/deep_links.h"
#include "lib/shared_state.h"
#include "support/test_app.h"

namespace lmf {
namespace {

using test::headless_app;

// The build's web-application hosts are app.lumenleaf.example and app-test.lumenleaf.example (the
// product's), app.nuxe.example and app-test.nuxe.example (the co-brand's).
TEST(ReaderDeepLink, ClassifiesTheEdgeCases) {
  // The text is matched as it stands: an upper-case scheme or an explicit :443 is refused, while
  // an upper-case host passes. The delivery test below still accepts HTTPS with :443 because it
  // works on the normalised form.
  struct Case {
    const char* text;
    bool reader;
  };
  const Case cases[] = {
      {"lumenleaf:///read/5/9", true},
      {"lumenleaf:///read/5/9?p=3", true},
      {"lumenleaf://read/5/9", false},  // host "read", path /5/9
      {"LUMENLEAF:///read/5/9", false},
      {"nuxe:///read/c/b", true},
      {"lumenleaf-test:///read/c/b", true},
      {"nuxe-test://any-host/read/c/b", true},  // the host of a custom scheme is not looked at
      {"lumenleaf:///reader/5/9", false},
      {"lumenleaf:///read", false},
      {"https://app.lumenleaf.example/read/5/9", true},
      {"https://APP.LUMENLEAF.EXAMPLE/read/5/9", true},
      {"https://app.lumenleaf.example:443/read/5/9", false},
      {"HTTPS://app.lumenleaf.example/read/5/9", false},
      {"https://user@app.lumenleaf.example/read/5/9", false},
      {"https://app-test.nuxe.example/native/read/5/9", true},
      {"https://app.nuxe.example/native/5/9", false},
      {"https://app-test.lumenleaf.example?x=/read/5/9", false},  // the query is no path
      {"https://app.lumenleaf.example#/read/5/9", false},
      {"https://other.example/read/5/9", false},
      {"http://app.lumenleaf.example/read/5/9", false},
      {"com.lumenleaf.nativeapp://callback?code=1", false},
      {"no link at all", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_reader_deep_link(c.text), c.reader) << c.text;
}

TEST(LinkClasses, PutSignInCallbacksAndAppLinksAfterReaderLinks) {
  struct Case {
    const char* text;
    bool second_start;
    LinkClass kind;
  };
  const Case cases[] = {
      {"com.lumenleaf.nativeapp://auth?code=1", false, LinkClass::sign_in_callback},
      {"com.nuxe.ebooks://auth", true, LinkClass::sign_in_callback},
      {"com.nuxe.ebooks:/", true, LinkClass::other},  // shorter than the prefix
      {"lumenleaf://settings", true, LinkClass::app_link},
      {"lumenleaf://settings", false, LinkClass::other},  // app links only count on a second start
      {"nuxe-test://", true, LinkClass::app_link},
      {"lumenleaf:///read/1/2", true, LinkClass::reader_link},
      {"/usr/bin/lumenleaf", true, LinkClass::other},
  };
  for (const auto& c : cases) EXPECT_EQ(classify_link(c.text, c.second_start), c.kind) << c.text;
}

// A web address also gains a slash when its path is empty. The host of a custom scheme keeps its
// capitals, as Callback does here, and text without a scheme has no normalised form.
TEST(NormalisedUrl, LowersSchemeAndHostAndDropsTheDefaultPort) {
  EXPECT_EQ(normalised_url("HTTPS://APP.Lumenleaf.example:443/read/5/9"), "https://app.lumenleaf.example/read/5/9");
  EXPECT_EQ(normalised_url("lumenleaf:///read/c1/b1?p=3"), "lumenleaf:///read/c1/b1?p=3");
  EXPECT_EQ(normalised_url("https://app.lumenleaf.example"), "https://app.lumenleaf.example/");
  EXPECT_EQ(normalised_url("com.lumenleaf.nativeapp://Callback?code=x"), "com.lumenleaf.nativeapp://Callback?code=x");
  EXPECT_FALSE(normalised_url("read/5/9"));
  EXPECT_FALSE(normalised_url(""));
}

// Runs `body` and gives back what it printed.
template <class F>
std::string printed(F body) {
  ::testing::internal::CaptureStdout();
  // Googletest allows one capture of standard output at a time, so a body must not call printed
  // itself.
  body();
  return ::testing::internal::GetCapturedStdout();
}

// Gives each test a headless app and an empty pending slot. The slot is reached through
// PENDING_DEEP_LINK() and not through app_, so a link left by an earlier test would otherwise show
// up in the next one.
class DeepLinkHandling : public ::testing::Test {
 protected:
  void SetUp() override { (void)take_pending_deep_link(PENDING_DEEP_LINK()); }
  std::optional<std::string> pending() { return take_pending_deep_link(PENDING_DEEP_LINK()); }
  AppHandle app_ = headless_app();
};

// The payload has to be a JSON array holding nothing but URLs, or nothing is printed or stored; an
// empty array is valid and has a line of its own. Only the first URL counts: the first case stores
// the link to /read/5/9 and leaves /read/1/1 alone. A sign-in callback is emitted but not kept in
// the slot.
TEST_F(DeepLinkHandling, TheDeliveryHandlerTakesTheFirstNormalisedUrl) {
  struct Case {
    const char* payload;
    const char* lines;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {R"(["HTTPS://app.lumenleaf.example:443/read/5/9", "lumenleaf:///read/1/1"])",
       "Received a deep link\nEmitting reader-deep-link\n", "https://app.lumenleaf.example/read/5/9"},
      {R"(["com.lumenleaf.nativeapp://cb?code=secret"])", "Received a deep link\nEmitting oauth-callback\n",
       std::nullopt},
      {R"(["mailto:x@example.org"])", "Received a deep link\nIgnoring an unrecognised deep link\n", std::nullopt},
      {R"([])", "No URLs found in deep link event\n", std::nullopt},
      {R"(["lumenleaf:///read/1/1", "not a url"])", "", std::nullopt},  // one bad element drops it all
      {R"({"url": "lumenleaf:///read/1/1"})", "", std::nullopt},
      {R"(not json)", "", std::nullopt},
  };
  for (const auto& c : cases) {
    // The whole output is compared, so a link's own text, such as code=secret, would fail the case
    // if it were printed.
    EXPECT_EQ(printed([&] { handle_deep_link_event(app_, c.payload); }), c.lines) << c.payload;
    EXPECT_EQ(pending(), c.stored) << c.payload;
  }
}

TEST_F(DeepLinkHandling, ASecondStartStoresTheFirstRecognisedArgumentOnly) {
  struct Case {
    std::vector<std::string> args;
    const char* lines;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {{"/usr/bin/lumenleaf"}, "Single instance callback received (1 args)\n", std::nullopt},
      {{"/usr/bin/lumenleaf", "lumenleaf:///read/1/2", "lumenleaf:///read/3/4"},
       "Single instance callback received (3 args)\nFound a URL in args\nDetected reader deep link\n",
       "lumenleaf:///read/1/2"},
      {{"/usr/bin/lumenleaf", "--flag", "com.nuxe.ebooks://cb", "lumenleaf:///read/3/4"},
       "Single instance callback received (4 args)\nFound a URL in args\nDetected OAuth callback\n", std::nullopt},
      {{"/usr/bin/lumenleaf", "lumenleaf://settings"},
       "Single instance callback received (2 args)\nFound a URL in args\nDetected app link: bringing the app "
       "forward\n",
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printed([&] { on_second_instance(app_, c.args, "/"); }), c.lines);
    EXPECT_EQ(pending(), c.stored);
  }
}

// Runs setup_deep_links against a throw-away home, with a core whose configuration lists two
// schemes. The core is built by hand, so a test can set its launch arguments before the setup
// reads them.
class SetupHook : public DeepLinkHandling {
 protected:
  void SetUp() override {
    // Overriding SetUp replaces the base's version, so it has to be called here to empty the
    // pending slot.
    DeepLinkHandling::SetUp();
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/lmf-setup-XXXXXX";
    home_ = mkdtemp(pattern);
    // The desktop files are written below these folders. The variables belong to the whole
    // process, so each test points them at its own new folder before the setup runs.
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    core_ = std::make_shared<AppCore>();
    core_->context.config.identifier = "com.lumenleaf.nativeapp";
    core_->context.config.product_name = "Lumenleaf";
    core_->context.config.plugins["deep-link"] = {
        {"desktop", {{"schemes", nlohmann::ordered_json::array({"lumenleaf", "com.lumenleaf.nativeapp"})}}}};
    core_->services.push_back(std::make_unique<DeepLinkService>());
  }
  void TearDown() override { std::filesystem::remove_all(home_); }

  // Gives back the printed text and passes the setup's status out through `result`, because
  // printed drops what its body returns. The core stays the same between calls; only the launch
  // arguments are replaced.
  std::string run(std::vector<std::string> args, Status& result) {
    core_->launch_args = std::move(args);
    return printed([&] { result = setup_deep_links(AppHandle(core_)); });
  }

  std::filesystem::path home_;
  std::shared_ptr<AppCore> core_;
};

// A cold start treats links differently from a second start: an app link is not reported at all,
// and a sign-in callback is noted only as a found URL. The callback still ends the scan, so in the
// third case the reader link behind it is not stored.
TEST_F(SetupHook, ScansTheLaunchArgumentsAndRegistersEveryScheme) {
  struct Case {
    std::vector<std::string> args;
    const char* lines;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {{"/p"}, "Cold start (1 args)\n", std::nullopt},
      {{"/p", "--x", "lumenleaf:///read/1/2", "com.lumenleaf.nativeapp://cb"},
       "Cold start (4 args)\nFound a URL in cold start args\nStoring reader deep link for frontend retrieval\n",
       "lumenleaf:///read/1/2"},
      {{"/p", "com.lumenleaf.nativeapp://cb", "lumenleaf:///read/1/2"},
       "Cold start (3 args)\nFound a URL in cold start args\n", std::nullopt},
      {{"/p", "lumenleaf://settings"}, "Cold start (2 args)\n", std::nullopt},
  };
  for (const auto& c : cases) {
    Status result = ok();
    EXPECT_EQ(run(c.args, result), c.lines);
    EXPECT_TRUE(result) << (result ? "" : result.error());
    EXPECT_EQ(pending(), c.stored);
  }
  // Each scheme has a file of its own, named after the identifier and the scheme. Every run above
  // registers the same two, so one look after the loop is enough.
  for (const char* scheme : {"lumenleaf", "com.lumenleaf.nativeapp"}) {
    EXPECT_TRUE(std::filesystem::exists(home_ / "data/applications" /
                                        (std::string("com.lumenleaf.nativeapp.url-") + scheme + ".desktop")));
  }
}

TEST_F(SetupHook, FailsWhenASchemeCannotBeWritten) {
  std::filesystem::create_directories(home_);
  // A plain file in the place of the data folder makes any write below it fail, even for root,
  // whom permission bits would not stop.
  std::ofstream(home_ / "not-a-folder") << "x";
  setenv("XDG_DATA_HOME", (home_ / "not-a-folder").c_str(), 1);
  Status result = ok();
  run({"/p"}, result);
  ASSERT_FALSE(result);
  // Searching backwards from position 0 matches only at the start, so the system's reason after
  // the colon is left open. The scheme named is the first one in the configured list.
  EXPECT_EQ(result.error().rfind("failed to register the URL scheme lumenleaf: ", 0), 0u) << result.error();
}

}  // namespace
}  // namespace lmf
