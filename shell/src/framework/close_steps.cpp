/*
 * Decides each step of a window's close from the current state and one event, without side
 * effects. The caller carries out the returned action and passes the returned state in with the
 * next event. An event that does not fit the phase leaves the phase as it was.
 */
#include "framework/close_steps.h"

namespace lmf {

namespace {

CloseStep stay(CloseState state) { return {state, CloseAction::none, CloseCut::none}; }

CloseStep cut(CloseState state, CloseCut why) {
  // Back to open, so a wait_over that arrives after the destroy is ignored.
  state.phase = ClosePhase::open;
  return {state, CloseAction::destroy, why};
}

}  // namespace

CloseStep next_close_step(CloseState state, CloseEvent event) {
  switch (event) {
    case CloseEvent::web_process_ended:
      // Recorded even with no close under way, so that a later request destroys the window at once
      // instead of asking a page that cannot answer.
      state.web_process_gone = true;
      // Nobody is left to settle anything or to answer a prompt.
      if (state.phase != ClosePhase::open) return cut(state, CloseCut::web_process_ended);
      return stay(state);
    case CloseEvent::page_loading:
      state.web_process_gone = false;
      return stay(state);
    case CloseEvent::close_requested:
      // This covers asking_page as well: a second request while the prompt is showing destroys the
      // window.
      if (state.phase != ClosePhase::open) return cut(state, CloseCut::second_request);
      if (state.web_process_gone) return cut(state, CloseCut::web_process_ended);
      state.phase = ClosePhase::waiting_for_page;
      return {state, CloseAction::ask_page, CloseCut::none};
    case CloseEvent::page_settled:
      if (state.phase != ClosePhase::waiting_for_page) return stay(state);
      state.phase = ClosePhase::asking_page;
      return {state, CloseAction::try_close, CloseCut::none};
    case CloseEvent::wait_over:
      // Once the page has settled the limit no longer counts, so a prompt may stay up longer than
      // it.
      if (state.phase != ClosePhase::waiting_for_page) return stay(state);
      return cut(state, CloseCut::wait_over);
    case CloseEvent::prompt_answered:
      // The user chose to stay: the next request starts a close of its own.
      if (state.phase == ClosePhase::asking_page) state.phase = ClosePhase::open;
      return stay(state);
  }
  return stay(state);
}

const char* close_cut_text(CloseCut cut) {
  switch (cut) {
    case CloseCut::wait_over:
      // The time is written out here and has to change together with kCloseWaitLimit.
      return "the page did not settle its close work within 5 s";
    case CloseCut::web_process_ended:
      return "the page's web process has ended";
    case CloseCut::second_request:
      return "the window was asked to close a second time";
    case CloseCut::none:
      break;
  }
  return "";
}

}  // namespace lmf
