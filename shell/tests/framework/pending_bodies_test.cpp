/*
 * Checks request bodies that arrive in pieces: open() announces a length and returns a token,
 * next_piece() hands out the place for the next bytes, and take() gives the finished body away
 * once. Pieces must follow one another without gaps and stay within the announced length. A body
 * also goes when it is taken short, dropped, or left without a new piece for the lifetime. Time
 * points are passed in, so no test waits.
 */
#include "framework/pending_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lmf {
namespace {

using Clock = PendingBodies::Clock;
constexpr auto kLifetime = std::chrono::seconds(30);

// Writes `length` bytes of `value` as the next piece.
Status piece(PendingBodies& bodies, const std::string& token, std::uint64_t offset, std::uint64_t length,
             std::uint8_t value, Clock::time_point now) {
  // next_piece() returns a writable range inside the body, so the caller fills it directly. A
  // refusal is passed on before anything is written.
  auto place = bodies.next_piece(token, offset, length, now);
  if (!place) return place.failure();
  std::fill(place->begin(), place->end(), value);
  return ok();
}

TEST(PendingBodies, AssembleThePiecesInTurnIntoOneBodyTakenOnce) {
  PendingBodies bodies(kLifetime);
  auto now = Clock::now();
  auto token = bodies.open(10, now);
  ASSERT_TRUE(token) << token.error();
  EXPECT_EQ(token->size(), 48u);
  ASSERT_TRUE(piece(bodies, *token, 0, 4, 1, now));
  // Starts at 4, where the first piece ended, and fills the body exactly: 4 + 6 = 10.
  ASSERT_TRUE(piece(bodies, *token, 4, 6, 2, now));
  auto body = bodies.take(*token, now);
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ(*body, (std::vector<std::uint8_t>{1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(bodies.take(*token, now).error(), "the body is gone: it was never announced, or its time is up");
  EXPECT_TRUE(bodies.empty());
}

TEST(PendingBodies, RefuseAPieceOutOfTurnPastTheEndOrForAnUnknownBody) {
  PendingBodies bodies(kLifetime);
  auto now = Clock::now();
  auto token = *bodies.open(10, now);
  // The pieces are all tried while this array is built, in order, before the loop looks at the
  // results.
  const std::pair<Status, std::string> cases[] = {
      {piece(bodies, token, 4, 2, 1, now), "a piece of the body came out of turn"},
      {piece(bodies, token, 0, 11, 1, now), "a piece reaches past the body's end"},
      {piece(bodies, std::string(48, '0'), 0, 1, 1, now), "the body is gone: it was never announced, or its time is up"},
  };
  for (const auto& [status, text] : cases) {
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), text);
  }
  // None of them counted: the body is still waiting for its first byte.
  ASSERT_TRUE(piece(bodies, token, 0, 10, 3, now));
  EXPECT_TRUE(bodies.take(token, now));
}

TEST(PendingBodies, LetGoOfABodyTakenShortDroppedOrLeftPastItsTime) {
  PendingBodies bodies(kLifetime);
  auto now = Clock::now();
  auto short_one = *bodies.open(10, now);
  ASSERT_TRUE(piece(bodies, short_one, 0, 9, 1, now));
  EXPECT_EQ(bodies.take(short_one, now).error(), "the body is shorter than announced");
  // Taking a short body uses it up, so the missing tenth byte can no longer be added.
  EXPECT_FALSE(bodies.next_piece(short_one, 9, 1, now));

  auto dropped = *bodies.open(4, now);
  bodies.drop(dropped);
  EXPECT_FALSE(bodies.take(dropped, now));

  // The time runs from the latest piece.
  auto slow = *bodies.open(4, now);
  // Pieces at 20 s and 45 s are 25 s apart, inside the 30 s lifetime, though the second comes 45 s
  // after opening. At 46 s `slow` has been idle for 1 s and stays, while `left` has been idle for
  // 46 s and goes.
  ASSERT_TRUE(piece(bodies, slow, 0, 2, 1, now + std::chrono::seconds(20)));
  ASSERT_TRUE(piece(bodies, slow, 2, 2, 1, now + std::chrono::seconds(45)));
  auto left = *bodies.open(4, now);
  bodies.drop_expired(now + std::chrono::seconds(46));
  EXPECT_FALSE(bodies.take(left, now + std::chrono::seconds(46)));
  EXPECT_TRUE(bodies.take(slow, now + std::chrono::seconds(46)));
  EXPECT_TRUE(bodies.empty());
}

}  // namespace
}  // namespace lmf
