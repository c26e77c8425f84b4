/*
 * Carries the single answer of a command back through the given post function. All copies of a
 * responder share one State, the atomic flag lets the first answer through, and the last copy to
 * go posts a failure if none came.
 */
#include <atomic>

#include "framework/command.h"

namespace lmf {

struct Responder::State {
  Finish finish;
  Post post;
  std::atomic<bool> answered{false};

  ~State() {
    // Every call is answered, even when a body forgets to: the page would otherwise wait forever.
    if (!answered.exchange(true)) {
      post([finish = std::move(finish)] { finish(Failure{"the command ended without an answer"}); });
    }
  }
};

Responder::Responder(Finish finish, Post post_to_main)
    : state_(std::make_shared<State>()) {
  state_->finish = std::move(finish);
  state_->post = std::move(post_to_main);
}

std::string json_text(const Answer& answer) {
  if (const auto* ordered = std::get_if<nlohmann::ordered_json>(&answer)) return ordered->dump();
  if (const auto* written = std::get_if<JsonText>(&answer)) return written->text;
  return std::get<nlohmann::json>(answer).dump();
}

void Responder::answer(Outcome outcome) const {
  if (state_->answered.exchange(true)) return;
  // Behind a shared_ptr the job stays copyable and can still move the outcome out without a
  // mutable lambda.
  auto shared = std::make_shared<Outcome>(std::move(outcome));
  state_->post([finish = state_->finish, shared] { finish(std::move(*shared)); });
}

}  // namespace lmf
