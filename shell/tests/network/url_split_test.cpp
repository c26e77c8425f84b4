#include "network/winhttp/url_split.h"

#include <gtest/gtest.h>

namespace lmf::winhttp {
namespace {

TEST(SplitUrl, TakesSchemeHostPortAndPathByTextRules) {
  struct Case {
    const char* url;
    UrlParts expected;
  };
  const Case cases[] = {
      {"http://example.com", {false, "example.com", 80, "/"}},
      {"HTTPS://example.com", {true, "example.com", 443, "/"}},
      {"hTtP://example.com/", {false, "example.com", 80, "/"}},
      {"https://host:8443/a/b?q=1#frag", {true, "host", 8443, "/a/b?q=1#frag"}},
      {"http://host:+81/x", {false, "host", 81, "/x"}},
      {"http://host:0", {false, "host", 0, "/"}},
      {"http://host:00081", {false, "host", 81, "/"}},
      {"http://host:65535/", {false, "host", 65535, "/"}},
      {"http://:8080/x", {false, "", 8080, "/x"}},
      {"http://user@host/x", {false, "user@host", 80, "/x"}},
      {"http://h/a b/ü?x=%20", {false, "h", 80, "/a b/ü?x=%20"}},
      {"http://[::1]:8080/x", {false, "[::1]", 8080, "/x"}},
      {"http://[::1]/x", {false, "[::1]", 80, "/x"}},
  };
  for (const auto& c : cases) {
    auto parts = split_url(c.url);
    ASSERT_TRUE(parts.ok()) << c.url << ": " << parts.error();
    EXPECT_EQ(*parts, c.expected) << c.url;
  }
}

TEST(SplitUrl, RefusesWhatCannotBeSplit) {
  struct Case {
    const char* url;
    const char* text;
  };
  const Case cases[] = {
      {"example.com/x", "Invalid URL (no scheme): example.com/x"},
      {"", "Invalid URL (no scheme): "},
      {"ftp://example.com/x", "Unsupported URL scheme: ftp"},
      {"FTP://example.com/x", "Unsupported URL scheme: FTP"},
      {"://example.com", "Unsupported URL scheme: "},
      {"http://host:/x", "Invalid port in URL: http://host:/x"},
      {"http://host:+/x", "Invalid port in URL: http://host:+/x"},
      {"http://host:++81/x", "Invalid port in URL: http://host:++81/x"},
      {"http://host:-1/x", "Invalid port in URL: http://host:-1/x"},
      {"http://host:8a/x", "Invalid port in URL: http://host:8a/x"},
      {"http://host:65536/x", "Invalid port in URL: http://host:65536/x"},
      {"http://host:99999999999999999999/", "Invalid port in URL: http://host:99999999999999999999/"},
      // The last ":" of the host part is the port separator, so a password is a bad port.
      {"https://user:secret@host/x", "Invalid port in URL: https://user:secret@host/x"},
      {"http://[::1]x/", "Invalid port in URL: http://[::1]x/"},
  };
  for (const auto& c : cases) {
    auto parts = split_url(c.url);
    ASSERT_FALSE(parts.ok()) << c.url;
    EXPECT_EQ(parts.error(), c.text);
  }
}

}  // namespace
}  // namespace lmf::winhttp
