/*
 * Checks the start-up steps: the fixed order in which the builder registers its services, and how
 * a function that builds the context is run on a thread of its own. Its value comes back to the
 * caller, and an exception comes back as text or ends the process.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>

#include "lib/start_up.h"

namespace lmf {
namespace {

TEST(StartUp, RegistersTheServicesInTheirFixedOrder) {
  auto builder = make_builder();
  std::vector<std::string> expected{"single-instance", "opener",    "sql",          "http",
                                    "shell",           "fs",        "web-auth",     "invoke handler",
                                    "deep-link",       "window-state", "updater",   "setup hook"};
  EXPECT_EQ(builder.registration_order(), expected);
}

TEST(ConfigThread, RunsOnAnEightMebibyteStackAndHandsTheContextBack) {
  std::size_t stack = 0;
  // The lambda measures the thread it runs on, so the check sees the real stack and not a setting.
  auto context = build_on_config_thread([&] {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    Context c;
    c.config.identifier = "built";
    return c;
  });
  ASSERT_TRUE(context);
  EXPECT_EQ(context->config.identifier, "built");
  // A lower bound, because the system may grant more than the 8388608 bytes asked for.
  EXPECT_GE(stack, 8u * 1024u * 1024u);
}

TEST(ConfigThread, AFailureInsideIsItsText) {
  auto context = build_on_config_thread([]() -> Context { throw std::runtime_error("boom"); });
  ASSERT_FALSE(context);
  EXPECT_EQ(context.error(), "boom");
}

TEST(ConfigThreadDeathTest, AFailureEndsTheProcessWith101AndOneLine) {
  // The death test runs the call in a child process, so the exit does not end the test run.
  EXPECT_EXIT(build_context_or_stop([]() -> Context { throw std::runtime_error("boom"); }),
              ::testing::ExitedWithCode(101), "^creating the generated configuration failed: boom\n$");
}

}  // namespace
}  // namespace lmf
