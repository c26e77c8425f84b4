#include "updater/semver.h"

#include <gtest/gtest.h>

namespace lmf::updater {
namespace {

struct NewerCase {
  const char* current;
  const char* candidate;
  bool newer;
  friend void PrintTo(const NewerCase& c, std::ostream* os) { *os << c.current << " -> " << c.candidate; }
};

class IsNewerVersion : public testing::TestWithParam<NewerCase> {};

TEST_P(IsNewerVersion, Decides) {
  const auto& c = GetParam();
  EXPECT_EQ(is_newer_version(c.current, c.candidate), c.newer) << c.current << " -> " << c.candidate;
}

INSTANTIATE_TEST_SUITE_P(Cases, IsNewerVersion, testing::Values(
  NewerCase{"6.1.14", "6.1.15", true},
  NewerCase{"6.1.14", "6.1.14", false},
  NewerCase{"6.1.14", "6.1.13", false},
  NewerCase{"6.1.14", "6.2.0", true},
  NewerCase{"6.1.14", "7.0.0", true},
  NewerCase{"6.1.9", "6.1.10", true},              // numeric, not text order
  NewerCase{"2.4.0", "2.4.0-beta.1", false},       // a pre-release ranks below its release
  NewerCase{"2.4.0-beta.1", "2.4.0", true},
  NewerCase{"2.4.0", "2.4.1-alpha.2", true},
  NewerCase{"2.4.0", "2.4.0+2", true},             // build metadata decides when all else is equal
  NewerCase{"2.4.0+2", "2.4.0", false},
  NewerCase{"2.4.0+2", "2.4.0+10", true},          // numeric identifiers by value
  NewerCase{"2.4.0+2", "2.4.0+2.1", true},         // a prefix ranks below the longer list
  NewerCase{"2.4.0+9", "2.4.0+a", true},           // numeric below alphanumeric
  NewerCase{"2.4.0+07", "2.4.0+7", false},         // equal value: the plainer writing ranks lower
  NewerCase{"1.0.0-alpha", "1.0.0-alpha.1", true},
  NewerCase{"1.0.0-alpha.1", "1.0.0-alpha.beta", true},
  NewerCase{"1.0.0-alpha.beta", "1.0.0-beta", true},
  NewerCase{"1.0.0-beta", "1.0.0-beta.2", true},
  NewerCase{"1.0.0-beta.2", "1.0.0-beta.11", true},
  NewerCase{"1.0.0-beta.11", "1.0.0-rc.1", true},
  NewerCase{"1.0.0-rc.1", "1.0.0", true},
  NewerCase{"1.0.0-Z", "1.0.0-a", true},           // ASCII order
  NewerCase{"1.0.0-99999999999999999999", "1.0.0-100000000000000000000", true},
  // Texts that are not versions are never newer, on either side.
  NewerCase{"6.1.14", "v6.2.0", false},
  NewerCase{"6.1.14", "6.2", false},
  NewerCase{"6.1.14", " 6.2.0", false},
  NewerCase{"6.1.14", "6.2.0 ", false},
  NewerCase{"6.1.14", "06.2.0", false},
  NewerCase{"6.1.14", "6.2.0-01", false},          // leading zero in a numeric pre-release
  NewerCase{"6.1.14", "6.2.0-", false},
  NewerCase{"6.1.14", "6.2.0+", false},
  NewerCase{"6.1.14", "6.2.0-a..b", false},
  NewerCase{"6.1.14", "6.2.0-a_b", false},
  NewerCase{"6.1.14", "6.2.0.1", false},
  NewerCase{"6.1.14", "18446744073709551616.0.0", false},  // beyond 64 bits
  NewerCase{"6.1.14", "", false},
  NewerCase{"v6.1.14", "6.2.0", false}));

TEST(Version, ParsesEveryPartAndWritesItBack) {
  auto v = parse_version("1.22.333-rc.1-x+build.007");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 1u);
  EXPECT_EQ(v->minor, 22u);
  EXPECT_EQ(v->patch, 333u);
  EXPECT_EQ(v->pre_release, (std::vector<std::string>{"rc", "1-x"}));
  EXPECT_EQ(v->build, (std::vector<std::string>{"build", "007"}));
  EXPECT_EQ(version_text(*v), "1.22.333-rc.1-x+build.007");
  EXPECT_EQ(version_text(*parse_version("6.1.14")), "6.1.14");
  EXPECT_TRUE(parse_version("0.0.0"));
  EXPECT_TRUE(parse_version("18446744073709551615.0.0"));
}

}  // namespace
}  // namespace lmf::updater
