/*
 * Checks which answers carry the configured Content-Security-Policy header, going by the content
 * type alone. HTML gets exactly that one header, other types get an empty list, and so does HTML
 * when no policy is configured.
 */
#include <gtest/gtest.h>

#include "framework/page_headers.h"

namespace lmf {
namespace {

struct HeaderCase {
  const char* content_type;
  bool carries_policy;
};

TEST(PageHeaders, PutTheConfiguredPolicyOnHtmlAnswersOnly) {
  SecurityConfig security;
  security.content_security_policy = "script-src 'self'";
  // Parameters after the semicolon, and a space before it, do not change the outcome. XHTML and
  // SVG count as other types.
  const HeaderCase cases[] = {
      {"text/html; charset=utf-8", true},
      {"text/html", true},
      {"text/html ;charset=utf-8", true},
      {"text/javascript; charset=utf-8", false},  // the PDF engine's worker keeps no policy of its own
      {"text/css; charset=utf-8", false},
      {"application/json", false},
      {"image/svg+xml", false},
      {"application/xhtml+xml", false},
      {"text/plain; charset=utf-8", false},
  };
  for (const auto& c : cases) {
    auto headers = page_file_headers(security, c.content_type);
    if (c.carries_policy) {
      EXPECT_EQ(headers, (HeaderList{{"Content-Security-Policy", "script-src 'self'"}})) << c.content_type;
    } else {
      EXPECT_TRUE(headers.empty()) << c.content_type;
    }
  }
}

TEST(PageHeaders, AddNothingWithoutAPolicy) {
  EXPECT_TRUE(page_file_headers(SecurityConfig{}, "text/html; charset=utf-8").empty());
}

}  // namespace
}  // namespace lmf
