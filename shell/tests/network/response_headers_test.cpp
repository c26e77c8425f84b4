#include "network/winhttp/response_headers.h"

#include <gtest/gtest.h>

namespace lmf::winhttp {
namespace {

TEST(ParseHeaderBlock, KeepsOrderAndRepeatsAndTrimsValues) {
  const std::string block =
      "HTTP/1.1 200 OK\r\n"
      "Set-Cookie: a=1\r\n"
      "Content-Type:   text/plain  \r\n"
      "\r\n"
      "no colon here\r\n"
      "Set-Cookie: b=2; Path=/\r\n"
      ": empty name\r\n"
      "X-Url: http://h:1/p\r\n"
      "X-Space:\xC2\xA0wide\xE3\x80\x80\r\n"
      "X-Empty:\r\n"
      "\r\n";
  const HeaderList expected = {
      {"Set-Cookie", "a=1"}, {"Content-Type", "text/plain"}, {"Set-Cookie", "b=2; Path=/"}, {"", "empty name"},
      {"X-Url", "http://h:1/p"}, {"X-Space", "wide"}, {"X-Empty", ""},
  };
  EXPECT_EQ(parse_header_block(block), expected);
}

TEST(ParseHeaderBlock, ReplacesBytesThatAreNotUtf8) {
  EXPECT_EQ(parse_header_block("X-Name: caf\xE9\r\n"), (HeaderList{{"X-Name", "caf\xEF\xBF\xBD"}}));
  EXPECT_EQ(to_valid_utf8("ok \xED\xA0\x80 \xF0\x9F\x98\x80"), "ok \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xF0\x9F\x98\x80");
}

TEST(ContentLength, ReadsOnlyTheFirstHeaderOfThatName) {
  struct Case {
    const char* name;
    HeaderList headers;
    std::optional<std::uint64_t> expected;
  };
  const Case cases[] = {
      {"plain", {{"Content-Length", "10000"}}, 10000},
      {"any case", {{"CONTENT-length", "5"}}, 5},
      {"leading plus", {{"Content-Length", "+42"}}, 42},
      {"zero", {{"Content-Length", "0"}}, 0},
      {"largest", {{"Content-Length", "18446744073709551615"}}, UINT64_MAX},
      {"overflow", {{"Content-Length", "18446744073709551616"}}, std::nullopt},
      {"letters", {{"Content-Length", "12a"}}, std::nullopt},
      {"negative", {{"Content-Length", "-5"}}, std::nullopt},
      {"lone sign", {{"Content-Length", "+"}}, std::nullopt},
      {"empty", {{"Content-Length", ""}}, std::nullopt},
      {"missing", {{"Content-Type", "text/plain"}}, std::nullopt},
      {"a bad first one hides a good later one", {{"Content-Length", "x"}, {"Content-Length", "7"}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(content_length(c.headers), c.expected) << c.name;
}

}  // namespace
}  // namespace lmf::winhttp
