/*
 * Checks how a list of request headers becomes the curl_slist that libcurl sends. Repeated names,
 * empty values, libcurl's own default headers and forbidden characters are covered by comparing
 * the finished lines in order.
 */
#include <gtest/gtest.h>

#include "network/curl_support.h"

namespace lmf::network {
namespace {

std::vector<std::string> lines_of(const HeaderLines& lines) {
  std::vector<std::string> out;
  for (curl_slist* item = lines.get(); item; item = item->next) out.emplace_back(item->data);
  return out;
}

TEST(HeaderLines, LastValueOfARepeatedNameWinsAndEmptyValuesSurvive) {
  auto lines = header_lines({{"Authorization", "Bearer a"}, {"X-Empty", ""}, {"authorization", "Bearer b"}}, false);
  ASSERT_TRUE(lines.ok());
  // Names match without regard to case; the first spelling and position stay, the last value wins.
  // A trailing semicolon is libcurl's notation for a header sent with no value, while a bare colon
  // suppresses a default header.
  EXPECT_EQ(lines_of(*lines), (std::vector<std::string>{"Authorization: Bearer b", "X-Empty;", "Accept:", "Expect:"}));
}

TEST(HeaderLines, KeepsCurlsDefaultsOutUnlessGiven) {
  auto lines = header_lines({{"Accept", "*/*"}, {"Content-Type", "application/json"}}, true);
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(lines_of(*lines), (std::vector<std::string>{"Accept: */*", "Content-Type: application/json", "Expect:"}));
  auto bare = header_lines({}, true);
  ASSERT_TRUE(bare.ok());
  // With the flag set, Content-Type is suppressed as well, unless the caller gave one as above.
  EXPECT_EQ(lines_of(*bare), (std::vector<std::string>{"Accept:", "Expect:", "Content-Type:"}));
}

TEST(HeaderLines, RefusesLineBreaksAndNul) {
  // The explicit length 2 keeps the NUL in the string; without it the value would end before the
  // NUL and be valid.
  const winhttp::HeaderList bad[] = {
      {{"X-A", "1\r\nX-Injected: yes"}},
      {{"X-A\n", "1"}},
      {{"X-A", std::string("1\0", 2)}},
  };
  for (const auto& headers : bad) {
    auto lines = header_lines(headers, false);
    ASSERT_FALSE(lines.ok());
    EXPECT_EQ(lines.error(), invalid_header_text);
  }
}

}  // namespace
}  // namespace lmf::network
