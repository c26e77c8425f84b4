/*
 * Checks the arithmetic and the JSON form of download progress. A Content-Length text is parsed to
 * an optional total, a tracker turns byte counts into whole percentages against that total, and
 * each report is written out as JSON.
 */
#include "updater/update_progress.h"

#include <gtest/gtest.h>

#include <limits>

namespace lmf::updater {
namespace {

TEST(ProgressPercentage, TruncatesAndClamps) {
  struct Case { std::uint64_t downloaded, total; std::int32_t percentage; };
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  // 999 of 1000 is 99.9 and gives 99, so rounding never shows 100 before the end. Dividing 5 by 0
  // clamps to the largest 32-bit value.
  for (auto c : {Case{0, 100, 0}, Case{1, 3, 33}, Case{2, 3, 66}, Case{999, 1000, 99}, Case{1000, 1000, 100},
                 Case{0, 0, 0},                 // 0 ÷ 0 is not a number
                 Case{5, 0, 2147483647},        // beyond the range
                 Case{kMax, 1, 2147483647}, Case{1, kMax, 0}})
    EXPECT_EQ(progress_percentage(c.downloaded, c.total), c.percentage) << c.downloaded << "/" << c.total;
}

TEST(ParseContentLength, AcceptsDigitsAfterOnePlus) {
  struct Case { const char* value; std::optional<std::uint64_t> length; };
  // The largest 64-bit number is accepted and the one after it gives no value, so overflow must
  // not wrap round to a small length.
  for (const auto& c : {Case{"0", 0}, Case{"5767168", 5767168}, Case{"+42", 42}, Case{"007", 7},
                        Case{"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
                        Case{"18446744073709551616", std::nullopt}, Case{"", std::nullopt}, Case{"+", std::nullopt},
                        Case{"++1", std::nullopt}, Case{"-1", std::nullopt}, Case{" 1", std::nullopt},
                        Case{"1 ", std::nullopt}, Case{"1e3", std::nullopt}, Case{"0x10", std::nullopt}})
    EXPECT_EQ(parse_content_length(c.value), c.length) << '"' << c.value << '"';
}

TEST(ProgressTracker, SendsEachWholePercentageOnceStartingWithTheFirstPiece) {
  ProgressTracker tracker(1000);
  std::vector<double> sent;
  // 1 byte is 0.1 % and sends 0; 5 and 9 are still 0 and send nothing. 10 sends 1, 15 is silent,
  // then 500, 999 and 1000 send 50, 99 and 100.
  for (std::uint64_t got : {1u, 5u, 9u, 10u, 15u, 500u, 999u, 1000u})
    if (auto p = tracker.advance(got)) {
      EXPECT_EQ(p->downloaded, got);
      EXPECT_EQ(p->total, 1000u);
      sent.push_back(p->percentage);
    }
  EXPECT_EQ(sent, (std::vector<double>{0, 1, 50, 99, 100}));
}

TEST(ProgressTracker, SendsNothingWithoutATotal) {
  ProgressTracker tracker(std::nullopt);
  // With no total there is no percentage to work out, however many bytes arrive.
  EXPECT_FALSE(tracker.advance(1));
  EXPECT_FALSE(tracker.advance(1u << 20));
}

TEST(UpdateProgress, IsWrittenWithAFloatingPercentage) {
  // The percentage is written as 42.0 rather than 42, and an unknown total as null.
  EXPECT_EQ(to_json(UpdateProgress{420, 1000, 42}).dump(), R"({"downloaded":420,"total":1000,"percentage":42.0})");
  EXPECT_EQ(to_json(UpdateProgress{1, std::nullopt, 0}).dump(), R"({"downloaded":1,"total":null,"percentage":0.0})");
}

}  // namespace
}  // namespace lmf::updater
