/*
 * Looks a call up by name in a fixed table, then either hands it to the worker pool or answers it
 * before returning. Task commands carry their body in the table; inline ones are chosen by name in
 * app_invoke_handler and get their shared state passed in.
 */
#include "lib/dispatcher.h"

#include <array>
#include <memory>

#include "lib/task_commands.h"
#include "platform/proxy_settings.h"

namespace lmf {

namespace {

using enum CommandKind;

// Every command the program answers. Inline commands run on the main thread before the
// dispatcher returns; task commands run on the worker pool and answer when they finish.
constexpr std::array<CommandEntry, 8> kCommands{{
    {"app_fetch", task, app_fetch, "app_fetch"},
    {"download_file", task, download_file, "Download"},
    {"updater_check", task, updater_check, "Update check"},
    {"cancel_download", inline_answer, nullptr, {}},
    {"get_pending_deep_link", inline_answer, nullptr, {}},
    {"should_use_proxy_fetch", inline_answer, nullptr, {}},
    {"download_file_to_memory", task, download_file_to_memory, "Download"},
    {"updater_download_and_install", task, updater_download_and_install, "Update download"},
}};

// These are the lengths of "app_fetch" (9) and "updater_download_and_install" (28). A command with
// a shorter or longer name is not found until the bounds are changed with the table.
constexpr std::size_t kShortestName = 9;
constexpr std::size_t kLongestName = 28;

}  // namespace

// Moves the call out of `invoke`, so the caller must not use it afterwards. The entry is held by
// reference and must outlive the task, which the static table's entries do.
void start_task(const AppHandle& app, const CommandEntry& entry, Invoke& invoke) {
  auto call = std::make_shared<Invoke>(std::move(invoke));
  app.workers().post([app, call, &entry] {
    Outcome outcome = Failure{{}};
    try {
      // A Failure the body returns is answered as it is; only a thrown exception gets the task
      // label in front.
      outcome = entry.task_body(app, call->args);
    } catch (...) {
      outcome = Failure{std::string(entry.task_label) + " task failed: " +
                        describe_exception(std::current_exception())};
    }
    call->responder.answer(std::move(outcome));
  });
}

const CommandEntry* find_command(std::string_view name) {
  if (name.size() < kShortestName || name.size() > kLongestName) return nullptr;
  for (const auto& entry : kCommands) {
    if (entry.name.size() == name.size() && entry.name == name) return &entry;
  }
  return nullptr;
}

// The id is not checked against running downloads, and cancelling it twice leaves one entry.
Outcome cancel_download(CancelledDownloads& cancelled, const CommandArgs& args) {
  auto id = args.get<std::string>("id");
  if (!id) return id.failure();
  bool stored = cancelled.with([&](std::set<std::string>& ids) { ids.insert(*id); });
  if (!stored) return Failure{"poisoned lock: another task failed inside"};
  return Answer(nlohmann::json(nullptr));
}

Outcome get_pending_deep_link(PendingDeepLink& pending) {
  auto link = take_pending_deep_link(pending);
  return Answer(link ? nlohmann::json(*link) : nlohmann::json(nullptr));
}

Outcome should_use_proxy_fetch(bool (*should_use_proxy)()) {
  return Answer(nlohmann::json(should_use_proxy()));
}

bool app_invoke_handler(const AppHandle& app, Invoke& invoke) {
  const CommandEntry* entry = find_command(invoke.command);
  if (entry == nullptr) return false;
  if (entry->kind == task) {
    start_task(app, *entry, invoke);
    return true;
  }
  Outcome outcome = Failure{{}};
  if (entry->name == "cancel_download") {
    outcome = cancel_download(CANCELLED_DOWNLOADS(), invoke.args);
  } else if (entry->name == "get_pending_deep_link") {
    // The last branch takes every other inline command, so a new one needs its own branch before
    // it.
    outcome = get_pending_deep_link(PENDING_DEEP_LINK());
  } else {
    outcome = should_use_proxy_fetch(platform::should_use_proxy);
  }
  invoke.responder.answer(std::move(outcome));
  return true;
}

}  // namespace lmf
