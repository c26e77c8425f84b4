// How a window's close goes: the page is asked first and the window waits until the page has
// settled its close work, then WebKit runs the page's before-unload handlers (and its prompt). The
// window goes without waiting any longer when the page takes too long, when its web process has
// ended, or when the user asks a second time.
#pragma once

#include <chrono>

namespace lmf {

// The page gets this long to settle its close work.
inline constexpr std::chrono::milliseconds kCloseWaitLimit{5000};

enum class ClosePhase {
  open,              // nothing under way
  waiting_for_page,  // the page was asked and has not settled yet
  asking_page,       // WebKit runs the before-unload handlers; its prompt may be showing
};

enum class CloseEvent {
  close_requested,    // the desktop asked the window to close
  page_settled,       // every close handler of the page has settled (or the page could not be asked)
  wait_over,          // kCloseWaitLimit has passed since the page was asked
  web_process_ended,  // the page's web process ended (crashed or was killed)
  page_loading,       // a page began to load, so a web process runs again
  prompt_answered,    // the before-unload handlers ran and the window is still there: the user stayed
};

enum class CloseAction {
  none,
  ask_page,   // deliver the close event to the page and start the wait
  try_close,  // let WebKit run the before-unload handlers; the view's close destroys the window
  destroy,    // destroy the window now
};

// Why a window goes without waiting for the page any longer.
enum class CloseCut { none, wait_over, web_process_ended, second_request };

struct CloseState {
  ClosePhase phase = ClosePhase::open;
  bool web_process_gone = false;
};

struct CloseStep {
  CloseState next;
  CloseAction action = CloseAction::none;
  CloseCut cut = CloseCut::none;
};

CloseStep next_close_step(CloseState state, CloseEvent event);

// The text the shell logs when it cuts a close short.
const char* close_cut_text(CloseCut cut);

}  // namespace lmf
