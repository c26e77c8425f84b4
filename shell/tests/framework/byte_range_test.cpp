/*
 * Checks how a Range header and a file size become a choice of whole file, one partial range or
 * unsatisfiable, and how that choice is written as a Content-Range value. A table drives
 * choose_range, and two further calls pass its result on to content_range.
 */
#include <gtest/gtest.h>

#include "framework/byte_range.h"

namespace lmf {
namespace {

TEST(ChooseRange, AnswersTheRangeForms) {
  using K = RangeChoice::Kind;
  struct Case {
    const char* header;
    std::uint64_t size;
    K kind;
    std::uint64_t start, length;
  };
  // Ends are inclusive, so 0-99 is 100 bytes, and -100 means the last 100, starting at 1000 - 100
  // = 900.
  const Case cases[] = {
      {"", 1000, K::whole, 0, 1000},
      {"bytes=0-99", 1000, K::partial, 0, 100},
      {"bytes=900-", 1000, K::partial, 900, 100},
      {"bytes=900-5000", 1000, K::partial, 900, 100},  // an end past the file stops at its end
      {"bytes=-100", 1000, K::partial, 900, 100},
      {"bytes=-5000", 1000, K::partial, 0, 1000},
      {"bytes=999-999", 1000, K::partial, 999, 1},
      {"bytes=1000-", 1000, K::unsatisfiable, 0, 0},
      {"bytes=-0", 1000, K::unsatisfiable, 0, 0},
      {"bytes=0-", 0, K::unsatisfiable, 0, 0},
      {"bytes=5-2", 1000, K::whole, 0, 1000},          // invalid: ignored
      {"bytes=0-1,5-6", 1000, K::whole, 0, 1000},      // several ranges: the whole file
      {"items=0-1", 1000, K::whole, 0, 1000},
      {"bytes=x-1", 1000, K::whole, 0, 1000},
      {" bytes= 10 - 19 ", 1000, K::partial, 10, 10},
  };
  for (const auto& c : cases) {
    auto choice = choose_range(c.header, c.size);
    EXPECT_EQ(choice.kind, c.kind) << c.header;
    EXPECT_EQ(choice.start, c.start) << c.header;
    EXPECT_EQ(choice.length, c.length) << c.header;
  }
  EXPECT_EQ(content_range(choose_range("bytes=0-99", 1000), 1000), "bytes 0-99/1000");
  // 2000 lies past the 1000 bytes, so only the size is given, after a star.
  EXPECT_EQ(content_range(choose_range("bytes=2000-", 1000), 1000), "bytes */1000");
}

}  // namespace
}  // namespace lmf
