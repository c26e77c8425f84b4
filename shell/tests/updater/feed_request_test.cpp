/*
 * Checks the two parts of the update feed's request: the endpoint with its placeholders filled in,
 * and the headers.
 */
#include "updater/feed_request.h"

#include <gtest/gtest.h>

namespace lmf::updater {
namespace {

TEST(FillEndpointTemplate, FillsEveryPlaceholderForThisPlatform) {
  struct Case { const char* endpoint; const char* url; };
  for (auto c : {
         // The version goes in as it stands, so the plus sign in +b7 isn't percent-encoded. A
         // placeholder counts only in its exact spelling: with inner spaces or a capital letter it
         // is left alone.
         Case{"https://api.test/api/lmf/v14/desktopUpdate?brand=lumenleaf&target={{target}}-{{arch}}&currentVersion={{current_version}}",
              "https://api.test/api/lmf/v14/desktopUpdate?brand=lumenleaf&target=linux-x86_64&currentVersion=6.1.14-rc.1+b7"},
         Case{"https://api.test/feed", "https://api.test/feed"},
         Case{"https://{{target}}.test/{{target}}/{{arch}}{{arch}}", "https://linux.test/linux/x86_64x86_64"},
         Case{"{{current_version}} {{ target }} {{Target}}", "6.1.14-rc.1+b7 {{ target }} {{Target}}"},
         Case{"", ""}}) {
    EXPECT_EQ(fill_endpoint_template(c.endpoint, "6.1.14-rc.1+b7"), c.url);
  }
}

TEST(FeedHeaders, BearerTokenOnlyWhenGiven) {
  EXPECT_TRUE(feed_headers(std::nullopt).empty());
  EXPECT_EQ(feed_headers(std::string("abc")), (HeaderPairs{{"Authorization", "Bearer abc"}}));
  // An empty token still counts as given and yields "Bearer " with nothing after it; only nullopt
  // leaves the header out.
  EXPECT_EQ(feed_headers(std::string()), (HeaderPairs{{"Authorization", "Bearer "}}));
}

}  // namespace
}  // namespace lmf::updater
