#include "framework/parked_answers.h"

#include <gtest/gtest.h>

#include <set>

namespace lmf {
namespace {

using namespace std::chrono_literals;
using Clock = ParkedAnswers::Clock;

SharedBytes bytes_of(std::size_t size) { return std::make_shared<const Bytes>(size, 9); }

TEST(ParkedAnswers, GoOutOnceUnderTheirOwnToken) {
  ParkedAnswers answers(30s);
  auto first = bytes_of(3), second = bytes_of(4);
  auto a = answers.park(first), b = answers.park(second);
  EXPECT_EQ(a.size(), 48u);
  EXPECT_NE(a, b);
  EXPECT_EQ(answers.take(b), second);
  EXPECT_EQ(answers.take(b), nullptr) << "taken already";
  EXPECT_EQ(answers.take(a), first);
  EXPECT_EQ(answers.take(a), nullptr);
}

TEST(ParkedAnswers, KnowNoTokenButTheWholeOne) {
  ParkedAnswers answers(30s);
  auto token = answers.park(bytes_of(1));
  for (const std::string& wrong : {std::string(), token.substr(0, 47), token + "0", std::string(48, '0')}) {
    EXPECT_EQ(answers.take(wrong), nullptr) << wrong;
  }
  EXPECT_NE(answers.take(token), nullptr) << "a wrong guess does not use the answer up";
}

TEST(ParkedAnswers, AreGoneWhenTheirTimeIsUp) {
  ParkedAnswers answers(30s);
  auto start = Clock::now();
  auto late = answers.park(bytes_of(1), start);
  auto kept = answers.park(bytes_of(2), start + 20s);
  EXPECT_EQ(answers.take(late, start + 31s), nullptr);
  auto swept = bytes_of(3);
  std::weak_ptr<const Bytes> watch = swept;
  auto forgotten = answers.park(std::move(swept), start);
  answers.drop_expired(start + 31s);
  EXPECT_TRUE(watch.expired()) << "the sweep lets go of the bytes";
  EXPECT_EQ(answers.take(forgotten, start + 31s), nullptr);
  EXPECT_NE(answers.take(kept, start + 31s), nullptr);
}

TEST(ParkedAnswers, TokensDoNotRepeat) {
  ParkedAnswers answers(30s);
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(answers.park(bytes_of(0)));
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace lmf
