// The framework's private state behind `App` and `AppHandle`. Members marked "main thread" are
// touched only there.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/asset_files.h"
#include "framework/loopback_server.h"
#include "framework/pending_bodies.h"

namespace lmf {

inline constexpr std::string_view kPageScheme = "lmf";
inline constexpr std::string_view kPageOrigin = "lmf://localhost";
// Files inside the asset scope: lmf-asset://localhost/<the absolute path, percent-encoded>.
inline constexpr std::string_view kAssetScheme = "lmf-asset";
// Command calls with a bytes payload arrive as POST requests under this path of the page origin;
// JSON calls come as script messages to this handler, which only scripts of this world reach.
inline constexpr std::string_view kIpcPath = "/__lmf__/ipc/";
inline constexpr std::string_view kMessageHandler = "lmf";
inline constexpr std::string_view kMessageWorld = "lmf-bridge";
// Raw-byte answers up to kLargestSchemeAnswer are fetched under this path of the page origin,
// larger ones from the loopback server, whose HTTP road WebKit reads in far larger pieces but starts
// more slowly.
inline constexpr std::string_view kAnswersPath = "/__lmf__/answers/";
inline constexpr std::size_t kLargestSchemeAnswer = 1 << 20;
// The page fetches a large answer from the loopback server in parts side by side, which WebKit
// carries faster than one long response: one part a 16 MiB, four at the most.
inline constexpr std::size_t kLoopbackPartSize = 16 << 20;
inline constexpr std::size_t kMostLoopbackParts = 4;
// The page script fetches an answer as soon as it learns its address; one never fetched (the page
// went away meanwhile) is freed after this.
inline constexpr std::chrono::seconds kAnswerLifetime{30};
// A call's bytes longer than one piece come in pieces under this path first (see PendingBodies);
// a body left unfinished is freed kAnswerLifetime after its latest piece.
inline constexpr std::string_view kBodiesPath = "/__lmf__/bodies/";
inline constexpr std::size_t kBodyPiece = 8 << 20;

struct AppCore {
  Context context;
  std::vector<std::string> launch_args;
  std::string bridge_key;
  bool automation = false;
  std::vector<std::unique_ptr<Service>> services;
  InvokeHandler invoke_handler;
  SetupHook setup;
  ThreadPool workers{"lmf-worker", 32};
  ThreadPool blocking{"lmf-blocking", 64};
  std::atomic<bool> loop_ended{false};
  AssetScope asset_scope;
  std::shared_ptr<ParkedAnswers> answers = std::make_shared<ParkedAnswers>(kAnswerLifetime);
  std::shared_ptr<PendingBodies> bodies = std::make_shared<PendingBodies>(kAnswerLifetime);
  std::unique_ptr<LoopbackServer> loopback;  // media files (when the asset protocol is on), large byte answers

  struct Window {
    std::string label;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
  };
  // main thread
  GMainLoop* loop = nullptr;
  int exit_code = 0;
  bool answer_sweep_due = false;  // a sweep of the parked answers is waiting
  bool body_sweep_due = false;    // a sweep of the pending bodies is waiting
  WebKitWebContext* web_context = nullptr;
  std::vector<Window> windows;
};

// Main thread: runs the exit-time work, closes the windows and ends the loop with `code`.
void quit_loop(const std::shared_ptr<AppCore>& core, int code);

// window.cpp
Status create_web_context(const std::shared_ptr<AppCore>& core);
Status create_windows(const std::shared_ptr<AppCore>& core);

// page_protocol.cpp
void register_page_protocol(const std::shared_ptr<AppCore>& core);
// asset_protocol.cpp
void register_asset_protocol(const std::shared_ptr<AppCore>& core);

// dispatch.cpp: routes one command call from the page, and writes its outcome as the page script
// reads it (answer_text), raw bytes parked for the page to fetch.
void dispatch_invoke(const std::shared_ptr<AppCore>& core, Invoke invoke, CallOrigin origin);
std::string answer_for_page(const std::shared_ptr<AppCore>& core, Outcome outcome);
// Main thread: runs `sweep` kAnswerLifetime from now, once however often it is asked for while one
// is waiting (the flag `due` of the core says so), and again for as long as it answers that
// something is left to let go of later.
void sweep_later(const std::shared_ptr<AppCore>& core, bool AppCore::*due, bool (*sweep)(AppCore&));

// script_messages.cpp: registers the command bridge's message handler on a window's content
// manager; false when this WebKit has none to register, so JSON calls take the page protocol.
bool register_message_road(const std::shared_ptr<AppCore>& core, WebKitUserContentManager* manager,
                           const std::string& window_label);

// bridge_script.cpp: the script that publishes the bridge object in the page, and the one of the
// message world. `media_base` is the media URL prefix, empty without the asset protocol.
std::string core_bridge_script(std::string_view bridge_key, std::string_view media_base);
std::string message_world_script(std::string_view bridge_key);
std::string event_delivery_script(std::string_view event, std::string_view payload_json);
// The body of an async function call that delivers an event and settles once every handler of the
// page has settled.
std::string awaited_event_delivery_body();

// window_close.cpp: the desktop's close requests of a window wait for the page's close work.
void watch_close_requests(GtkWidget* window, WebKitWebView* view);

}  // namespace lmf
