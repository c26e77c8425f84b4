#include "framework/pending_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace lmf {
namespace {

using Clock = PendingBodies::Clock;
constexpr auto kLifetime = std::chrono::seconds(30);
constexpr const char* kGone = "the body is gone: it was never announced, or its time is up";

// Writes `length` bytes of `value` as the next piece, and says it is in.
Status piece(PendingBodies& bodies, const std::string& token, std::uint64_t offset, std::uint64_t length,
             std::uint8_t value, Clock::time_point now) {
  auto place = bodies.next_piece(token, offset, length, now);
  if (!place) return place.failure();
  std::fill(place->begin(), place->end(), value);
  bodies.piece_read(token);
  return ok();
}

// What a call waiting for the whole body was given, once it was.
struct Waiting {
  std::optional<Result<CallBytes>> given;
  PendingBodies::WhenWhole then() {
    return [this](Result<CallBytes> body) { given = std::move(body); };
  }
};

TEST(PendingBodies, AssembleThePiecesInTurnIntoOneBodyTakenOnce) {
  PendingBodies bodies(kLifetime);
  auto now = Clock::now();
  auto token = bodies.open(10, now);
  ASSERT_TRUE(token) << token.error();
  EXPECT_EQ(token->size(), 48u);
  ASSERT_TRUE(piece(bodies, *token, 0, 4, 1, now));
  ASSERT_TRUE(piece(bodies, *token, 4, 6, 2, now));
  Waiting whole;
  bodies.when_whole(*token, whole.then(), now);
  ASSERT_TRUE(whole.given && *whole.given) << whole.given->error();
  EXPECT_EQ(***whole.given, (std::vector<std::uint8_t>{1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
  Waiting again;
  bodies.when_whole(*token, again.then(), now);
  EXPECT_EQ(again.given->error(), kGone);
  EXPECT_TRUE(bodies.empty());
}

TEST(PendingBodies, GiveACallMadeBeforeTheLastPieceTheWholeBodyOnceItIsIn) {
  PendingBodies bodies(kLifetime);
  auto now = Clock::now();
  auto token = *bodies.open(6, now);
  ASSERT_TRUE(piece(bodies, token, 0, 3, 1, now));
  Waiting whole;
  bodies.when_whole(token, whole.then(), now);
  EXPECT_FALSE(whole.given);
  ASSERT_TRUE(piece(bodies, token, 3, 3, 2, now));
  ASSERT_TRUE(whole.given && *whole.given);
  EXPECT_EQ(***whole.given, (std::vector<std::uint8_t>{1, 1, 1, 2, 2, 2}));
  EXPECT_TRUE(bodies.empty());
}

TEST(PendingBodies, LetAReaderSeeEachPieceAsItIsInAndStopThePiecesWhenItWantsNoMore) {
  PendingBodies bodies(kLifetime);
  auto now = Clock::now();
  auto token = *bodies.open(6, now);
  auto incoming = bodies.incoming(token, now);
  ASSERT_TRUE(incoming) << incoming.error();
  EXPECT_EQ(*incoming->filling->wait_beyond(0, std::chrono::milliseconds(1)), 0u);
  // A piece is seen only once it is read in, not while it is being read.
  auto place = bodies.next_piece(token, 0, 2, now);
  ASSERT_TRUE(place);
  std::fill(place->begin(), place->end(), 7);
  EXPECT_EQ(*incoming->filling->wait_beyond(0, std::chrono::milliseconds(1)), 0u);
  bodies.piece_read(token);
  EXPECT_EQ(*incoming->filling->wait_beyond(0, std::chrono::milliseconds(1)), 2u);
  EXPECT_EQ(incoming->bytes->data()[1], 7);
  EXPECT_FALSE(bodies.incoming(token, now)) << "claimed once";

  incoming->filling->fail("the request no longer takes its body");
  EXPECT_EQ(piece(bodies, token, 2, 2, 1, now).error(), "the request no longer takes its body");
  EXPECT_TRUE(bodies.empty());
}

TEST(PendingBodies, CompleteAStreamedBodyWithItsLastPiece) {
  PendingBodies bodies(kLifetime);
  auto now = Clock::now();
  auto token = *bodies.open(4, now);
  auto incoming = *bodies.incoming(token, now);
  ASSERT_TRUE(piece(bodies, token, 0, 4, 3, now));
  EXPECT_TRUE(bodies.empty());
  EXPECT_EQ(*incoming.filling->wait_beyond(0), 4u);
  EXPECT_TRUE(incoming.filling->settled_at());
  EXPECT_FALSE(incoming.filling->failure());
  EXPECT_EQ(*incoming.bytes, (std::vector<std::uint8_t>{3, 3, 3, 3}));
}

TEST(PendingBodies, RefuseAPieceOutOfTurnPastTheEndOrForAnUnknownBody) {
  PendingBodies bodies(kLifetime);
  auto now = Clock::now();
  auto token = *bodies.open(10, now);
  const std::pair<Status, std::string> cases[] = {
      {piece(bodies, token, 4, 2, 1, now), "a piece of the body came out of turn"},
      {piece(bodies, token, 0, 11, 1, now), "a piece reaches past the body's end"},
      {piece(bodies, std::string(48, '0'), 0, 1, 1, now), kGone},
  };
  for (const auto& [status, text] : cases) {
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), text);
  }
  // None of them counted: the body is still waiting for its first byte.
  ASSERT_TRUE(piece(bodies, token, 0, 10, 3, now));
  Waiting whole;
  bodies.when_whole(token, whole.then(), now);
  EXPECT_TRUE(*whole.given);
}

TEST(PendingBodies, TellTheCallOrTheReaderOfABodyDroppedOrLeftPastItsTime) {
  PendingBodies bodies(kLifetime);
  auto now = Clock::now();
  auto dropped = *bodies.open(4, now);
  Waiting waiting;
  bodies.when_whole(dropped, waiting.then(), now);
  bodies.drop(dropped, "the page could not read the body: NotReadableError");
  EXPECT_EQ(waiting.given->error(), "the page could not read the body: NotReadableError");

  // The time runs from the latest piece.
  auto slow = *bodies.open(4, now);
  ASSERT_TRUE(piece(bodies, slow, 0, 2, 1, now + std::chrono::seconds(20)));
  ASSERT_TRUE(piece(bodies, slow, 2, 2, 1, now + std::chrono::seconds(45)));
  auto left = *bodies.open(4, now);
  auto reader = *bodies.incoming(left, now);
  bodies.drop_expired(now + std::chrono::seconds(46));
  EXPECT_EQ(reader.filling->wait_beyond(0).error(), kGone);
  EXPECT_FALSE(bodies.next_piece(left, 0, 1, now + std::chrono::seconds(46)));
  Waiting whole;
  bodies.when_whole(slow, whole.then(), now + std::chrono::seconds(46));
  EXPECT_TRUE(*whole.given);
  EXPECT_TRUE(bodies.empty());
}

}  // namespace
}  // namespace lmf
