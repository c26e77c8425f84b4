/*
 * Follows a command from its name to its answer. find_command looks the name up,
 * app_invoke_handler returns false for an unknown one, and a known one answers either before the
 * handler returns or later as a task. The last tests call start_task directly with entries of
 * their own, to see how a body's bytes or its exception reach the caller. In each case test::Call
 * supplies the invoke and the future that receives the outcome.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "lib/dispatcher.h"
#include "support/test_app.h"

namespace lmf {
namespace {

using nlohmann::json;

class UnknownName : public ::testing::TestWithParam<std::string> {};

TEST_P(UnknownName, IsNotHandled) {
  test::Call call(GetParam(), json::object());
  EXPECT_FALSE(app_invoke_handler(test::headless_app(), call.invoke));
  EXPECT_EQ(find_command(GetParam()), nullptr);
}

// Mostly near misses of real commands: other capitals, a letter too few or too many, a lost
// prefix. download_filf and updater_chech have the length of a real name and differ only in the
// last letter, so the lookup must compare the whole text. The 29 letters are one more than
// updater_download_and_install has. The cases are named by index because a googletest name may
// hold only letters, digits and underscores, which the empty name and plugin:sql|select would
// break.
INSTANTIATE_TEST_SUITE_P(Cases, UnknownName,
                         ::testing::Values("", "app_fetc", "App_fetch", "APP_FETCH", "fetch", "file",
                                           "file_to_memory", "use_proxy_fetch", "pending_deep_link",
                                           "download_file_to_memor", "download_file_to_memory_",
                                           "updater_download_and_install_", std::string(29, 'a'),
                                           "plugin:sql|select", "download_filf", "updater_chech"),
                         [](const auto& param_info) { return "name" + std::to_string(param_info.index); });

// One expected row of the command table. The label is the text that opens a task's failure
// message, as in "Download task failed: join error"; inline commands have an empty one.
struct Route {
  const char* name;
  CommandKind kind;
  const char* label;
};

class KnownName : public ::testing::TestWithParam<Route> {};

TEST_P(KnownName, RunsWhereTheTableSays) {
  const auto* entry = find_command(GetParam().name);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->kind, GetParam().kind);
  EXPECT_EQ(entry->task_label, GetParam().label);
  // Checks both directions: a task must have a body to run, and an inline command must not have
  // one.
  EXPECT_EQ(entry->kind == CommandKind::task, entry->task_body != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnownName,
    ::testing::Values(Route{"app_fetch", CommandKind::task, "app_fetch"},
                      Route{"download_file", CommandKind::task, "Download"},
                      Route{"updater_check", CommandKind::task, "Update check"},
                      Route{"cancel_download", CommandKind::inline_answer, ""},
                      Route{"get_pending_deep_link", CommandKind::inline_answer, ""},
                      Route{"should_use_proxy_fetch", CommandKind::inline_answer, ""},
                      Route{"download_file_to_memory", CommandKind::task, "Download"},
                      Route{"updater_download_and_install", CommandKind::task, "Update download"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(InlineCommands, AnswerBeforeTheDispatcherReturns) {
  auto app = test::headless_app();
  // An argument the command does not know is no error.
  test::Call pending("get_pending_deep_link", json{{"ignored", 1}});
  ASSERT_TRUE(app_invoke_handler(app, pending.invoke));
  // A wait of zero only looks, so an answer still on its way from another thread would show as not
  // ready.
  ASSERT_EQ(pending.future.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  auto link = pending.future.get();
  ASSERT_TRUE(link);
  EXPECT_EQ(std::get<json>(*link), nullptr);

  test::Call proxy("should_use_proxy_fetch", json::object());
  ASSERT_TRUE(app_invoke_handler(app, proxy.invoke));
  auto answer = proxy.wait();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(std::get<json>(*answer).is_boolean());

  test::Call cancel("cancel_download", json{{"id", 7}});
  // A wrong argument still counts as handled: the handler returns true and the error arrives
  // through the future.
  ASSERT_TRUE(app_invoke_handler(app, cancel.invoke));
  EXPECT_EQ(cancel.wait().error(),
            "invalid args `id` for command `cancel_download`: invalid type: integer `7`, expected a string");
}

TEST(TaskCommands, AnswerFromTheWorkerPool) {
  auto app = test::headless_app();
  // The id is there but url is not, so the task ends while reading its arguments and nothing is
  // downloaded.
  test::Call call("download_file_to_memory", json{{"id", "d1"}});
  ASSERT_TRUE(app_invoke_handler(app, call.invoke));
  auto answer = call.wait();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(),
            "invalid args `url` for command `download_file_to_memory`: command download_file_to_memory missing "
            "required key url");
}

// Two bodies with the signature a CommandEntry takes, so start_task can be tried without a real
// download.
Outcome throwing_body(const AppHandle&, const CommandArgs&) { throw std::runtime_error("join error"); }
Outcome bytes_body(const AppHandle&, const CommandArgs&) { return Answer(Bytes(3, 0xab)); }

TEST(TaskCommands, AFailureThrownOutOfTheBodyIsTheTasksFailureText) {
  // Built by hand, so the table behind find_command plays no part. The expected text joins the
  // label Download, the words "task failed" and the exception's own message.
  CommandEntry entry{"download_file", CommandKind::task, throwing_body, "Download"};
  test::Call call("download_file", json::object());
  start_task(test::headless_app(), entry, call.invoke);
  EXPECT_EQ(call.wait().error(), "Download task failed: join error");
}

TEST(TaskCommands, RawBytesPassThroughUnchanged) {
  CommandEntry entry{"download_file_to_memory", CommandKind::task, bytes_body, "Download"};
  test::Call call("download_file_to_memory", json::object());
  start_task(test::headless_app(), entry, call.invoke);
  auto answer = call.wait();
  ASSERT_TRUE(answer);
  // std::get throws when the answer holds another type, so bytes turned into JSON would fail here
  // too.
  EXPECT_EQ(std::get<Bytes>(*answer), Bytes(3, 0xab));
}

}  // namespace
}  // namespace lmf
