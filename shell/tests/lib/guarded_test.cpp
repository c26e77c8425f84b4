/*
 * Checks two pieces of shared state, the pending deep link and the set of cancelled downloads, in
 * plain use and after their lock is poisoned. Each test owns its state, so poisoning one leaves
 * the others usable. The two react differently to poison: the link slot skips stores and answers
 * null, while cancelling gives an error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "lib/dispatcher.h"
#include "lib/shared_state.h"

namespace lmf {
namespace {

// A failure while the lock is held poisons it for good: that is the seam the tests use.
template <class T>
void poison(Guarded<T>& guarded) {
  // The exception has to come out of `with` unchanged and also leave the mark behind.
  EXPECT_THROW(guarded.with([](T&) { throw std::runtime_error("task failed inside"); }), std::runtime_error);
  ASSERT_TRUE(guarded.poisoned());
}

// The slot holds one link and is no queue: the link to c1 is gone once c2 is stored.
TEST(PendingDeepLink, AStoredLinkIsTakenOnceAndANewerOneReplacesIt) {
  PendingDeepLink slot;
  EXPECT_EQ(take_pending_deep_link(slot), std::nullopt);
  store_pending_deep_link(slot, "lumenleaf:///read/c1/b1");
  store_pending_deep_link(slot, "lumenleaf:///read/c2/b2");
  EXPECT_EQ(take_pending_deep_link(slot), "lumenleaf:///read/c2/b2");
  EXPECT_EQ(take_pending_deep_link(slot), std::nullopt);
}

TEST(PendingDeepLink, APoisonedSlotSkipsStoresAndAnswersNull) {
  PendingDeepLink slot;
  poison(slot);
  store_pending_deep_link(slot, "lumenleaf:///read/c1/b1");
  EXPECT_EQ(take_pending_deep_link(slot), std::nullopt);
  auto answer = get_pending_deep_link(slot);
  ASSERT_TRUE(answer);
  EXPECT_EQ(std::get<nlohmann::json>(*answer), nullptr);
}

TEST(CancelledDownloads, CancelAddsTheIdOnceAndAnswersNull) {
  CancelledDownloads set;
  auto args = CommandArgs::json("cancel_download", {{"id", "d1"}});
  // The second round cancels d1 again, which succeeds and leaves the set with one entry.
  for (int i = 0; i < 2; ++i) {
    auto answer = cancel_download(set, args);
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(std::get<nlohmann::json>(*answer), nullptr);
  }
  std::size_t size = 0;
  set.with([&](std::set<std::string>& ids) { size = ids.size(); });
  EXPECT_EQ(size, 1u);
}

TEST(CancelledDownloads, WithoutAnIdTheSetStaysUnchanged) {
  CancelledDownloads set;
  auto answer = cancel_download(set, CommandArgs::json("cancel_download", nlohmann::json::object()));
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(),
            "invalid args `id` for command `cancel_download`: command cancel_download missing required key id");
  // Starts at 1, so a callback that did not run could not pass for an empty set.
  std::size_t size = 1;
  set.with([&](std::set<std::string>& ids) { size = ids.size(); });
  EXPECT_EQ(size, 0u);
}

TEST(CancelledDownloads, APoisonedSetRejectsCancel) {
  CancelledDownloads set;
  poison(set);
  auto answer = cancel_download(set, CommandArgs::json("cancel_download", {{"id", "d1"}}));
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "poisoned lock: another task failed inside");
}

}  // namespace
}  // namespace lmf
