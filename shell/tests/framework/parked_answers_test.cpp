/*
 * Exercises answers that are parked under a random-looking token and collected part by part, each
 * part once. An answer is either whole bytes, which leave with their last part or when their time
 * is up, or a FillingBytes that a producer is still writing and that stays parked until it
 * settles. take_answer_part() and answer_failure() reach the same store through a path made of
 * token and suffix. Most tests pass time points in, so expiry is checked without waiting.
 */
#include "framework/parked_answers.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace lmf {
namespace {

using namespace std::chrono_literals;
using Clock = ParkedAnswers::Clock;

SharedBytes bytes_of(std::size_t size) { return std::make_shared<const Bytes>(size, 9); }

// The part's bytes, or "none".
std::string seen(const std::optional<AnswerPart>& part) {
  // Offset and length make one string, such as "8+2", so a single comparison covers both as well
  // as the missing part.
  if (!part) return "none";
  return std::to_string(part->offset) + "+" + std::to_string(part->length);
}

TEST(ParkedAnswers, GoOutOnceUnderTheirOwnToken) {
  ParkedAnswers answers(30s);
  auto first = bytes_of(3), second = bytes_of(4);
  auto a = answers.park(first), b = answers.park(second);
  EXPECT_EQ(a.size(), 48u);
  EXPECT_NE(a, b);
  auto taken = answers.take(b, 0);
  ASSERT_TRUE(taken);
  // Compares the shared pointers, so the very buffer that was parked must come back, not an equal
  // copy.
  EXPECT_EQ(taken->bytes, second);
  EXPECT_EQ(seen(taken), "0+4");
  EXPECT_EQ(seen(answers.take(b, 0)), "none") << "taken already";
  EXPECT_EQ(seen(answers.take(a, 1)), "none") << "no such part";
  EXPECT_EQ(seen(answers.take(a, 0)), "0+3");
  EXPECT_TRUE(answers.empty());
}

TEST(ParkedAnswers, HandOutEachPartOnceAndAreGoneWithTheLast) {
  ParkedAnswers answers(30s);
  // Ten bytes in three parts round up to 4 bytes each, giving 0+4, 4+4 and a shorter 8+2. Parts
  // may be taken in any order.
  auto token = answers.park(bytes_of(10), 3);
  EXPECT_EQ(seen(answers.take(token, 2)), "8+2");
  EXPECT_EQ(seen(answers.take(token, 2)), "none");
  EXPECT_EQ(seen(answers.take(token, 0)), "0+4");
  EXPECT_FALSE(answers.empty());
  EXPECT_EQ(seen(answers.take(token, 1)), "4+4");
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(seen(answers.take(token, 1)), "none");
}

TEST(ParkedAnswers, AreCutIntoPartsOfTheFirstPartsLength) {
  // The part length is the size divided by the parts, rounded up, and offsets stop at the end. Two
  // bytes in four parts give length 1, so part 3 would start at 3, is held to 2 and comes out
  // empty as "2+0". No bytes in one part still make one empty part.
  const struct {
    std::size_t size, parts, index;
    const char* part;
  } cases[] = {
      {10, 3, 0, "0+4"}, {10, 3, 2, "8+2"}, {12, 4, 3, "9+3"}, {0, 1, 0, "0+0"}, {2, 4, 3, "2+0"}, {5, 1, 0, "0+5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seen(part_of(bytes_of(c.size), c.parts, c.index)), c.part) << c.size << " in " << c.parts;
  }
}

TEST(ParkedAnswers, KnowNoTokenButTheWholeOne) {
  ParkedAnswers answers(30s);
  auto token = answers.park(bytes_of(1));
  for (const std::string& wrong : {std::string(), token.substr(0, 47), token + "0", std::string(48, '0')}) {
    EXPECT_EQ(seen(answers.take(wrong, 0)), "none") << wrong;
  }
  EXPECT_EQ(seen(answers.take(token, 0)), "0+1") << "a wrong guess does not use the answer up";
}

TEST(ParkedAnswers, AreNamedByTokenAndPartInAFetchesPath) {
  ParkedAnswers answers(30s);
  auto token = answers.park(bytes_of(6), 2);
  // The index has to be plain digits after one slash and below the part count, so "/2" fails for
  // an answer of two parts. None of these attempts may use a part up, as the takes below show.
  for (const std::string& wrong : {token, token + "/", token + "/x", token + "/-1", token + "/1x", token + "/2", "/" + token + "/0"}) {
    EXPECT_EQ(seen(take_answer_part(answers, wrong)), "none") << wrong;
  }
  // A query after the index is ignored.
  EXPECT_EQ(seen(take_answer_part(answers, token + "/1?fresh")), "3+3");
  EXPECT_EQ(seen(take_answer_part(answers, token + "/0")), "0+3");
}

TEST(ParkedAnswers, AreGoneWhenTheirTimeIsUp) {
  ParkedAnswers answers(30s);
  auto start = Clock::now();
  auto late = answers.park(bytes_of(1), 1, start);
  // Parked 20 s later, this one lasts until 50 s after the start and so outlives the sweep at 31
  // s.
  auto kept = answers.park(bytes_of(2), 1, start + 20s);
  EXPECT_EQ(seen(answers.take(late, 0, start + 31s)), "none");
  auto swept = bytes_of(3);
  // A weak pointer sees the bytes go without holding them. The move below matters for the same
  // reason: a reference left in the test would keep them alive.
  std::weak_ptr<const Bytes> watch = swept;
  auto forgotten = answers.park(std::move(swept), 2, start);
  // One of two parts is taken, so the answer stays parked and only the sweep can remove it.
  EXPECT_EQ(seen(answers.take(forgotten, 0, start + 1s)), "0+2");
  answers.drop_expired(start + 31s);
  EXPECT_TRUE(watch.expired()) << "the sweep lets go of the bytes";
  EXPECT_EQ(seen(answers.take(forgotten, 1, start + 31s)), "none");
  EXPECT_EQ(seen(answers.take(kept, 0, start + 31s)), "0+2");
}

// Pairs the producer's object with the shared bytes it fills, so both are held from the start.
FillingAnswer filling_of(std::size_t length) {
  auto filling = std::make_shared<FillingBytes>(length);
  return {filling, filling->bytes()};
}

TEST(ParkedAnswers, StillFillingAreHandedOutAtOnceAndStayUntilTheyEndWell) {
  ParkedAnswers answers(30s);
  auto start = Clock::now();
  auto filling = filling_of(10);
  auto token = answers.park(filling, 2, start);
  auto first = answers.take(token, 0, start);
  ASSERT_TRUE(first);
  EXPECT_EQ(seen(first), "0+5");
  EXPECT_EQ(first->filling, filling.filling);
  EXPECT_EQ(seen(answers.take(token, 1, start)), "5+5");
  EXPECT_FALSE(answers.empty()) << "kept while it fills, all parts taken";
  EXPECT_EQ(answers.failure(token), std::nullopt);
  answers.drop_expired(start + 1h);
  EXPECT_FALSE(answers.empty()) << "no time runs out while it fills";

  // The producer's order: write the bytes, announce how many there are, then declare the end.
  filling.filling->buffer().assign(10, 1);
  filling.filling->filled(10);
  filling.filling->complete();
  EXPECT_EQ(answers.failure(token), std::nullopt);
  // complete() is given no time point, so this sweep is set against the real clock instead of the
  // test's start.
  answers.drop_expired(Clock::now() + 31s);
  EXPECT_TRUE(answers.empty());
}

TEST(ParkedAnswers, StillFillingThatFailSayWhyUntilTheirTimeIsUp) {
  ParkedAnswers answers(30s);
  auto filling = filling_of(4);
  auto token = answers.park(filling, 1);
  ASSERT_TRUE(answers.take(token, 0));
  // All parts are already taken here, yet the answer stays so that the reader can still ask for
  // the reason.
  filling.filling->fail("Canceled");
  EXPECT_EQ(answer_failure(answers, token + "/failure"), "Canceled");
  EXPECT_EQ(answer_failure(answers, token + "/failure"), "Canceled") << "asked again";
  // The reason is found only under a known token followed by exactly "/failure".
  for (const std::string& wrong : {token, token + "/0", token + "failure", std::string("/failure"), std::string(48, '0') + "/failure"}) {
    EXPECT_EQ(answer_failure(answers, wrong), std::nullopt) << wrong;
  }
  answers.drop_expired(Clock::now() + 31s);
  EXPECT_EQ(answer_failure(answers, token + "/failure"), std::nullopt);
  EXPECT_TRUE(answers.empty());

  auto whole = answers.park(bytes_of(3));
  EXPECT_EQ(answer_failure(answers, whole + "/failure"), std::nullopt) << "whole bytes never fail";
}

TEST(FillingBytes, AReaderWaitsForMoreOrTheEnd) {
  FillingBytes filling(6);
  auto held = filling.bytes();  // as a parked part holds them
  std::thread filler([&] {
    for (std::uint8_t i = 1; i <= 6; ++i) {
      std::this_thread::sleep_for(2ms);
      filling.buffer().push_back(i);
      // The count goes up only after the byte is in place, since the reader touches nothing beyond
      // the announced count.
      filling.filled(i);
    }
    filling.complete();
  });
  std::string read;
  for (std::size_t have = 0; have < 6;) {
    // Blocks until more than `have` bytes are there and returns the new count, which may cover
    // several bytes at once; the inner loop catches up to it.
    auto in = filling.wait_beyond(have);
    ASSERT_TRUE(in) << in.error();
    for (; have < *in; ++have) read.push_back(static_cast<char>('0' + filling.data()[have]));
  }
  filler.join();
  EXPECT_EQ(read, "123456");
  EXPECT_TRUE(filling.settled_at());
  EXPECT_EQ(filling.failure(), std::nullopt);
  // `held` still owns the buffer here, so the null shows that the object itself has let go.
  EXPECT_EQ(filling.bytes(), nullptr) << "let go of once over";

  FillingBytes short_one(5);
  short_one.buffer().assign(3, 0);
  short_one.filled(3);
  short_one.complete();
  EXPECT_EQ(short_one.wait_beyond(3).error(), "Failed to read chunk: the body ended after 3 of its 5 announced bytes");
  FillingBytes failed(5);
  failed.fail("Canceled");
  // Bytes announced after a failure do not undo it: even a reader that has nothing yet gets the
  // error.
  failed.filled(5);
  EXPECT_EQ(failed.wait_beyond(0).error(), "Canceled");
}

TEST(ParkedAnswers, TokensDoNotRepeat) {
  ParkedAnswers answers(30s);
  std::set<std::string> tokens;
  // The set drops duplicates, so a single repeated token would leave it short of 1000.
  for (int i = 0; i < 1000; ++i) tokens.insert(answers.park(bytes_of(0)));
  EXPECT_EQ(tokens.size(), 1000u);
}

}  // namespace
}  // namespace lmf
