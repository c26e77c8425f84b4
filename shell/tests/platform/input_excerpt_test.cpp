#include "platform/input_excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace lmf {
namespace {

TEST(InputExcerpt, QuotesAShortInputWholeAndALongOneByItsFirstBytes) {
  const std::string long_path = "/" + std::string(200u << 20, 'a');
  // "é" is two bytes: a cut that would fall between them falls before it.
  const std::string accents = std::string(159, 'x') + "é" + "tail";
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {std::string(160, 'x'), std::string(160, 'x')},
      {std::string(161, 'x'), std::string(160, 'x') + "… (161 bytes)"},
      {accents, std::string(159, 'x') + "… (165 bytes)"},
      {long_path, "/" + std::string(159, 'a') + "… (209715201 bytes)"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(excerpt(input), expected) << input.substr(0, 20);
  EXPECT_EQ(excerpt("abcdef", 3), "abc… (6 bytes)");
}

}  // namespace
}  // namespace lmf
