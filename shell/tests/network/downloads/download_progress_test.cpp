#include "network/downloads/download_progress.h"

#include <gtest/gtest.h>

namespace lmf::downloads {
namespace {

TEST(Percentage, ExactAndWholeValues) {
  struct Case {
    std::uint64_t received, total;
    double exact;
    std::int32_t whole;
  };
  const Case cases[] = {
      {8192, 10000, 81.92, 81},
      {10000, 10000, 100.0, 100},
      {12000, 10000, 120.0, 120},
      {1, 3, 100.0 / 3, 33},
      {0, 10, 0.0, 0},
      {UINT64_MAX, 1, 1.8446744073709552e21, 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(exact_percentage(c.received, c.total), c.exact) << c.received << "/" << c.total;
    EXPECT_EQ(whole_percentage(c.received, c.total), c.whole) << c.received << "/" << c.total;
  }
  EXPECT_EQ(whole_percentage(0, 0), 0);  // not a number
}

TEST(Percentage, TheGateLetsOneEventThroughPerWholePercent) {
  // Exact values 10.1, 10.6, 11.3, 11.9, 12.0: events at 10.1, 11.3, 12.0.
  PercentGate gate;
  std::vector<std::uint64_t> sent;
  for (std::uint64_t received : {101u, 106u, 113u, 119u, 120u}) {
    if (gate.changed(whole_percentage(received, 1000))) sent.push_back(received);
  }
  EXPECT_EQ(sent, (std::vector<std::uint64_t>{101, 113, 120}));
}

TEST(DownloadProgressRecord, SerialisesInOrderWithTheId) {
  EXPECT_EQ(to_json({8192, 10000, 81.0, "1700000000000-0.5"}).dump(),
            R"({"bytes_received":8192,"total_bytes":10000,"percentage":81.0,"id":"1700000000000-0.5"})");
  EXPECT_EQ(to_json({1, std::nullopt, 81.92, "x"}).dump(),
            R"({"bytes_received":1,"total_bytes":null,"percentage":81.92,"id":"x"})");
}

}  // namespace
}  // namespace lmf::downloads
