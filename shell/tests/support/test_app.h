// An application handle without a display, and invokes whose answers the test can wait for.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "framework/app_core.h"

namespace lmf::test {

// Each call makes its own AppCore, so handles from two calls don't share one.
inline AppHandle headless_app() { return AppHandle(std::make_shared<AppCore>()); }

// The order of the members matters: the promise must exist before the future is taken from it and
// before the responder captures it. The responder runs its jobs at once, on the calling thread.
struct Call {
  std::shared_ptr<std::promise<Outcome>> promise = std::make_shared<std::promise<Outcome>>();
  std::future<Outcome> future = promise->get_future();
  Invoke invoke;

  Call(std::string command, nlohmann::json args) : Call(command, CommandArgs::json(command, std::move(args))) {}
  Call(std::string command, CommandArgs args)
      : invoke{std::move(command), std::move(args),
               Responder([p = promise](Outcome o) { p->set_value(std::move(o)); },
                         [](std::function<void()> job) { job(); }),
               "main"} {}

  // get() empties the future, so an answered call can be waited for only once.
  Outcome wait() {
    if (future.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return Failure{"no answer"};
    return future.get();
  }
};

}  // namespace lmf::test
