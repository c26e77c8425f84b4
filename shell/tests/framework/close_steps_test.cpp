/*
 * Checks the state machine that decides how closing a window proceeds. Each row feeds its events
 * in order through next_close_step, carries the returned state into the next call, and compares
 * the last step's action and cut with the phase reached. A request first asks the page and, once
 * that has settled, tries the close through the before-unload handlers; a timeout, a second
 * request or an ended web process destroys the window instead.
 */
#include "framework/close_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lmf {
namespace {

using A = CloseAction;
using C = CloseCut;
using E = CloseEvent;
using P = ClosePhase;

// Only the outcome of the last event is compared, so a wrong action earlier in a long sequence
// goes unnoticed in that row.
struct Case {
  std::string name;
  std::vector<E> events;
  // What the last event does, and where the close stands after it.
  A action;
  // In these rows a cut is given exactly when the action is destroy.
  C cut;
  // Destroying sets the phase back to open, which is why an answer arriving after a cut finds no
  // close under way and does nothing.
  P phase;
};

TEST(CloseSteps, FollowTheCloseFromTheRequestToTheWindowGoing) {
  // A web process that ends with no close under way causes no action but stays recorded in the
  // state: the next request destroys at once. Only if page_loading comes in between does the
  // request ask the page again.
  const std::vector<Case> cases = {
      {"a request asks the page first", {E::close_requested}, A::ask_page, C::none, P::waiting_for_page},
      {"a settled page goes on to the before-unload handlers",
       {E::close_requested, E::page_settled},
       A::try_close,
       C::none,
       P::asking_page},
      {"a page that takes too long is cut", {E::close_requested, E::wait_over}, A::destroy, C::wait_over, P::open},
      {"a second request while the page works cuts",
       {E::close_requested, E::close_requested},
       A::destroy,
       C::second_request,
       P::open},
      {"a second request at the prompt closes",
       {E::close_requested, E::page_settled, E::close_requested},
       A::destroy,
       C::second_request,
       P::open},
      {"a web process ending while the page works cuts",
       {E::close_requested, E::web_process_ended},
       A::destroy,
       C::web_process_ended,
       P::open},
      {"a web process ending at the prompt cuts",
       {E::close_requested, E::page_settled, E::web_process_ended},
       A::destroy,
       C::web_process_ended,
       P::open},
      {"a window without a web process closes at once",
       {E::web_process_ended, E::close_requested},
       A::destroy,
       C::web_process_ended,
       P::open},
      {"a page loaded after a crash is asked again",
       {E::web_process_ended, E::page_loading, E::close_requested},
       A::ask_page,
       C::none,
       P::waiting_for_page},
      {"staying at the prompt opens the window again",
       {E::close_requested, E::page_settled, E::prompt_answered},
       A::none,
       C::none,
       P::open},
      {"after staying, a request asks the page anew",
       {E::close_requested, E::page_settled, E::prompt_answered, E::close_requested},
       A::ask_page,
       C::none,
       P::waiting_for_page},
      {"the wait ends once the page settled: a late timer does nothing",
       {E::close_requested, E::page_settled, E::wait_over},
       A::none,
       C::none,
       P::asking_page},
      {"a late answer after a cut does nothing",
       {E::close_requested, E::wait_over, E::page_settled},
       A::none,
       C::none,
       P::open},
      {"an answer with no close under way does nothing", {E::page_settled}, A::none, C::none, P::open},
      {"a crash with no close under way waits for the next request", {E::web_process_ended}, A::none, C::none, P::open},
  };
  for (const auto& c : cases) {
    // Each row starts from a default state: no close under way and a web process that can be
    // asked.
    CloseState state;
    CloseStep step;
    for (auto event : c.events) {
      step = next_close_step(state, event);
      state = step.next;
    }
    EXPECT_EQ(step.action, c.action) << c.name;
    EXPECT_EQ(step.cut, c.cut) << c.name;
    EXPECT_EQ(state.phase, c.phase) << c.name;
  }
}

}  // namespace
}  // namespace lmf
