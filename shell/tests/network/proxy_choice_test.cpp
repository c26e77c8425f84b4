/*
 * Checks how a proxy is picked for a URL. One table covers reading a proxy list for a given
 * scheme. The other test covers the order of sources: a static proxy, then a lookup by script or
 * discovery, then a direct connection. A fake lookup records its queries, so the tests also show
 * when no lookup is made.
 */
#include "network/winhttp/proxy_choice.h"

#include <gtest/gtest.h>

namespace lmf::winhttp {
namespace {

TEST(ProxyForScheme, PicksTheEntryForTheUrlScheme) {
  struct Case {
    const char* list;
    const char* scheme;
    std::optional<ProxyEndpoint> expected;
  };
  // An entry without a scheme serves any URL, as c:3 does for http, but a list with only http=
  // gives https nothing. A missing port becomes 80 even for an https URL. Credentials are
  // percent-decoded after the list is split, so %3B can stand for a semicolon, which would
  // otherwise separate entries. An absent password stays distinct from an empty one.
  const Case cases[] = {
      {"proxy:3128", "http", ProxyEndpoint{"http://proxy:3128", {}, {}}},
      {"proxy", "https", ProxyEndpoint{"http://proxy:80", {}, {}}},
      {"http=a:1;https=b:2", "https", ProxyEndpoint{"http://b:2", {}, {}}},
      {"http=a:1 https=b:2", "http", ProxyEndpoint{"http://a:1", {}, {}}},
      {"http=a:1", "https", std::nullopt},
      {"https=b:2;c:3", "http", ProxyEndpoint{"http://c:3", {}, {}}},
      {"HTTP=a:1", "http", ProxyEndpoint{"http://a:1", {}, {}}},
      {"http://localhost:13128", "https", ProxyEndpoint{"http://localhost:13128", {}, {}}},
      {"socks5://s:1080", "http", ProxyEndpoint{"socks5://s:1080", {}, {}}},
      {"http=http://alice:p%40ss%3Bx@p:8080/", "http", ProxyEndpoint{"http://p:8080", "alice", "p@ss;x"}},
      {"http=http://bob@p:8080", "http", ProxyEndpoint{"http://p:8080", "bob", std::nullopt}},
      {"[::1]:3128", "http", ProxyEndpoint{"http://[::1]:3128", {}, {}}},
      {"[::1]", "http", ProxyEndpoint{"http://[::1]:80", {}, {}}},
      {"", "http", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(proxy_for_scheme(c.list, c.scheme), c.expected) << c.list;
}

TEST(ChooseProxy, StaticProxyThenLookupThenDirect) {
  std::vector<platform::AutoProxyQuery> asked;
  auto lookup_answering = [&](std::optional<std::string> answer) {
    // The query log is captured by reference so the test sees each call, while the answer is
    // copied because the parameter ends with the outer call.
    return [&asked, answer](const platform::AutoProxyQuery& query) {
      asked.push_back(query);
      return answer;
    };
  };
  const std::string url = "http://origin/x";

  // A static proxy wins and no lookup is made.
  auto chosen = choose_proxy({"http://pac", "p:1", {}, true}, url, false, lookup_answering("http://q:2"));
  EXPECT_EQ(chosen, (ProxyEndpoint{"http://p:1", {}, {}}));
  EXPECT_TRUE(asked.empty());

  // An empty static proxy with a script URL uses the script, for the whole URL.
  chosen = choose_proxy({"http://pac", "", {}, false}, url, false, lookup_answering("http://q:2"));
  EXPECT_EQ(chosen, (ProxyEndpoint{"http://q:2", {}, {}}));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].url, url);
  EXPECT_EQ(asked[0].auto_config_url, "http://pac");

  // An empty static proxy and nothing else connects directly.
  asked.clear();
  // The lookup would have offered a proxy, but with no script URL and no discovery it must not be
  // asked.
  EXPECT_EQ(choose_proxy({{}, "", {}, false}, url, false, lookup_answering("http://q:2")), std::nullopt);
  EXPECT_TRUE(asked.empty());

  // Discovery asks too; a lookup that finds nothing (or fails) means direct.
  EXPECT_EQ(choose_proxy({{}, {}, {}, true}, url, false, lookup_answering(std::nullopt)), std::nullopt);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].auto_detect);
  // An empty answer counts as no proxy, just like a missing one.
  EXPECT_EQ(choose_proxy({{}, {}, {}, true}, url, false, lookup_answering("")), std::nullopt);

  // The bypass list is never consulted.
  EXPECT_EQ(choose_proxy({{}, "p:1", "origin", false}, url, false, lookup_answering({})),
            (ProxyEndpoint{"http://p:1", {}, {}}));
}

}  // namespace
}  // namespace lmf::winhttp
