/*
 * Checks the arithmetic, pacing and JSON form of download progress. The pacing tests feed running
 * byte totals through one ProgressPacer, then signal the end, and compare the events that come
 * out. An event is due when the whole percentage changes, and at the end if the last total has not
 * been sent yet.
 */
#include "network/downloads/download_progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace lmf::downloads {
namespace {

TEST(Percentage, ExactAndWholeValues) {
  struct Case {
    std::uint64_t received, total;
    double exact;
    std::int32_t whole;
  };
  // Whole values are truncated, not rounded: 81.92 gives 81. Neither form is capped at 100, so a
  // body longer than announced reports 120, while a result too large for the 32-bit integer stops
  // at 2147483647.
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

// Keeps just the two event fields under test. Percentages compare within 1e-9 because they come
// from floating-point division.
struct Sent {
  std::uint64_t received;
  double percentage;
  bool operator==(const Sent& other) const {
    return received == other.received && std::abs(percentage - other.percentage) < 1e-9;
  }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print values in failure
// messages.
void PrintTo(const Sent& sent, std::ostream* out) { *out << sent.received << " at " << sent.percentage << "%"; }

// The events a body sends that arrives as pieces ending at the running totals `pieces`.
std::vector<Sent> paced(std::optional<std::uint64_t> total, bool exact, const std::vector<std::uint64_t>& pieces) {
  ProgressPacer pacer(total, exact, "id-1");
  std::vector<Sent> sent;
  for (auto received : pieces) {
    if (auto due = pacer.after_piece(received)) sent.push_back({due->bytes_received, due->percentage});
  }
  if (auto due = pacer.at_end(pieces.empty() ? 0 : pieces.back())) sent.push_back({due->bytes_received, due->percentage});
  return sent;
}

TEST(ProgressPacer, SendsOncePerWholePercentAndAtTheEnd) {
  struct Case {
    const char* what;
    std::optional<std::uint64_t> total;
    bool exact;
    std::vector<std::uint64_t> pieces;
    std::vector<Sent> sent;
  };
  // In the first row 106 is still 10 percent and sends nothing, while 113 reaches 11 and sends. In
  // the third, 1006 shares whole percent 100 with 1004, so the piece is held back and the end call
  // sends it. Without a total, or with a total of zero, no event is due.
  const Case cases[] = {
      {"one a whole percent, the first piece always", 1000, true, {101, 106, 113, 119, 120}, {{101, 10.1}, {113, 11.3}, {120, 12.0}}},
      {"whole numbers on the platform road", 1000, false, {101, 113, 1000}, {{101, 10}, {113, 11}, {1000, 100}}},
      {"the end within a percent already sent", 1000, true, {500, 1004, 1006}, {{500, 50}, {1004, 100.4}, {1006, 100.6}}},
      {"no announced length", std::nullopt, true, {8192, 16384}, {}},
      {"an empty body", 0, true, {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(paced(c.total, c.exact, c.pieces), c.sent) << c.what;
}

TEST(ProgressPacer, ABookOf200MiBIn8KiBPiecesSends101Events) {
  const std::uint64_t total = 200u << 20;
  std::vector<std::uint64_t> pieces;
  for (std::uint64_t at = 8192; at <= total; at += 8192) pieces.push_back(at);
  auto sent = paced(total, true, pieces);
  EXPECT_EQ(pieces.size(), 25600u);
  // The first piece truncates to 0 percent and is sent, then 1 to 100 send once each. The last
  // piece already reports the full size, so the end adds nothing.
  EXPECT_EQ(sent.size(), 101u);
  EXPECT_EQ(sent.back(), (Sent{total, 100.0}));
}

TEST(DownloadProgressRecord, SerialisesInOrderWithTheId) {
  EXPECT_EQ(to_json({8192, 10000, 81.0, "1700000000000-0.5"}).dump(),
            R"({"bytes_received":8192,"total_bytes":10000,"percentage":81.0,"id":"1700000000000-0.5"})");
  EXPECT_EQ(to_json({1, std::nullopt, 81.92, "x"}).dump(),
            R"({"bytes_received":1,"total_bytes":null,"percentage":81.92,"id":"x"})");
}

}  // namespace
}  // namespace lmf::downloads
