/*
 * Assembles the application, runs its main loop and ends it. AppBuilder collects services, the
 * invoke handler and the setup hook, and build moves them into one shared AppCore, then starts the
 * services, GTK, the web context and the loopback server in that order. App::run creates the loop
 * and opens the windows from its first job. AppHandle is a view of the same core; its events and
 * exit requests are posted to the main thread, where quit_loop ends the run.
 */
#include "framework/app.h"

#include <sodium.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "framework/app_core.h"
#include "framework/downloads.h"
#include "framework/main_thread.h"
#include "framework/services/path.h"
#include "platform/paths.h"

namespace lmf {

namespace {

// Returns 32 random bytes as 64 hex digits; the buffer's extra byte holds the terminator.
// sodium_init returns 1 when the library is already running, so only a negative result is an
// error, and that throws out of AppBuilder::build.
std::string fresh_bridge_key() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  char hex[2 * sizeof raw + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  return hex;
}

}  // namespace

void quit_loop(const std::shared_ptr<AppCore>& core, int code) {
  // The first call wins and its exit code stands. The flag is set before on_exit runs, so a
  // service that calls request_exit from there gets a failure instead of a second shutdown.
  if (core->loop_ended.exchange(true)) return;
  core->exit_code = code;
  AppHandle handle(core);
  for (auto& service : core->services) service->on_exit(handle);
  for (auto& w : core->windows) {
    if (w.window != nullptr) gtk_widget_destroy(w.window);
  }
  if (core->loop != nullptr) g_main_loop_quit(core->loop);
}

const Context& AppHandle::context() const { return core_->context; }
const std::vector<std::string>& AppHandle::launch_args() const { return core_->launch_args; }

std::filesystem::path AppHandle::app_data_dir() const {
  return platform::app_data_dir(core_->context.config.identifier);
}

void AppHandle::post_to_main(std::function<void()> job) const { lmf::post_to_main(std::move(job)); }

ThreadPool& AppHandle::workers() const { return core_->workers; }
ThreadPool& AppHandle::blocking() const { return core_->blocking; }

// Checks the name before it is put into script text: "sync:book/1" passes, "a.b" and "" are
// refused. The unsigned char matters, because std::isalnum is undefined for negative values.
Status check_event_name(std::string_view event) {
  if (event.empty()) return Failure{"Event name must not be empty"};
  for (unsigned char c : event) {
    if (!(std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_')) {
      return Failure{"Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`."};
    }
  }
  return ok();
}

namespace {

// A template so that both JSON types are dumped as they are, which keeps the key order of an
// ordered_json. Success means the delivery was queued, not that a page received it.
template <class Json>
Status emit_to_pages(const std::shared_ptr<AppCore>& core, std::string_view event, const Json& payload) {
  if (auto name = check_event_name(event); !name) return name;
  std::string text;
  try {
    // dump throws on text that is not valid UTF-8; the caller gets that as a failure.
    text = payload.dump();
  } catch (const std::exception& e) {
    return Failure{e.what()};
  }
  auto script = std::make_shared<std::string>(event_delivery_script(event, text));
  // The window list is read when the job runs, not when the event is emitted. The job holds its
  // own references to the core and the script, so both outlive the caller.
  lmf::post_to_main([core, script] {
    for (const auto& w : core->windows) {
      if (w.view == nullptr) continue;
      webkit_web_view_evaluate_javascript(w.view, script->c_str(), static_cast<gssize>(script->size()),
                                          nullptr, nullptr, nullptr, nullptr, nullptr);
    }
  });
  return ok();
}

}  // namespace

Status AppHandle::emit(std::string_view event, const nlohmann::json& payload) const {
  return emit_to_pages(core_, event, payload);
}

Status AppHandle::emit(std::string_view event, const nlohmann::ordered_json& payload) const {
  return emit_to_pages(core_, event, payload);
}

Status AppHandle::request_exit(int code) const {
  if (core_->loop_ended) return Failure{"the event loop is not running"};
  // Several requests may be queued before one runs; quit_loop then ignores all but the first to
  // run.
  lmf::post_to_main([core = core_, code] { quit_loop(core, code); });
  return ok();
}

// Does not return. _exit skips destructors, exit handlers and the services' on_exit, and does not
// flush stdio, hence the flushes by hand.
void AppHandle::exit_now(int code) const {
  core_->workers.shut_down();
  core_->blocking.shut_down();
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}

Status AppHandle::focus_window(std::string_view label) const {
  for (const auto& w : core_->windows) {
    if (w.label == label && w.window != nullptr) {
      // Focus only: a minimised or hidden window stays as it is.
      GdkWindow* surface = gtk_widget_get_window(w.window);
      if (surface == nullptr) return Failure{"window not realised"};
      gdk_window_focus(surface, GDK_CURRENT_TIME);
      return ok();
    }
  }
  return Failure{"window not found"};
}

// The pointer is borrowed from the core, and null when no name matches. The program's services
// stand before the framework's, so on equal names the program's is found.
Service* AppHandle::find_service(std::string_view name) const {
  for (const auto& service : core_->services) {
    if (service->name() == name) return service.get();
  }
  return nullptr;
}

AppBuilder::AppBuilder() = default;

AppBuilder& AppBuilder::service(std::unique_ptr<Service> service) {
  // The name has to be read before the move, which leaves `service` null.
  order_.push_back(service->name());
  services_.push_back(std::move(service));
  return *this;
}

AppBuilder& AppBuilder::invoke_handler(InvokeHandler handler) {
  order_.push_back("invoke handler");
  invoke_handler_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  order_.push_back("setup hook");
  setup_ = std::move(hook);
  return *this;
}

// Moves the collected parts out of the builder, so a builder is good for one build. The first step
// that fails ends it with that failure.
Result<App> AppBuilder::build(Context context, std::vector<std::string> launch_args) {
  auto core = std::make_shared<AppCore>();
  core->context = std::move(context);
  core->launch_args = std::move(launch_args);
  for (std::size_t i = 1; i < core->launch_args.size(); ++i) {
    if (core->launch_args[i] == "--automation") core->automation = true;
  }
  core->bridge_key = fresh_bridge_key();
  core->services = std::move(services_);
  // The framework's own core services come after the program's.
  core->services.push_back(std::make_unique<PathService>());
  core->services.push_back(std::make_unique<AppInfoService>());
  core->invoke_handler = std::move(invoke_handler_);
  core->setup = std::move(setup_);

  // The services first: a second start hands over and ends in the single-instance service, also
  // when it was started where there is no display.
  AppHandle handle(core);
  for (auto& service : core->services) {
    if (auto status = service->initialize(handle); !status) return status.failure();
  }
  // Unlike gtk_init, this returns when there is no display, so the caller can report it.
  if (!gtk_init_check(nullptr, nullptr)) return Failure{"failed to initialise GTK (no display?)"};
  if (auto status = create_web_context(core); !status) return status.failure();
  watch_downloads(core);
  register_page_protocol(core);
  std::optional<AssetScope> media;
  if (core->context.config.security.asset_protocol.enabled) {
    register_asset_protocol(core);
    media = core->asset_scope;
  }
  // `media` is still empty here when the asset protocol is disabled. The bridge key must already
  // be set, as it is passed on.
  auto loopback = LoopbackServer::start(std::move(media), core->answers, std::string(kPageOrigin), core->bridge_key);
  if (!loopback) return loopback.failure();
  core->loopback = std::move(loopback).value();
  return App(core);
}

Result<int> App::run() {
  core_->loop = g_main_loop_new(nullptr, FALSE);
  auto core = core_;
  // The windows and the setup hook come once the loop is ready, as its first job.
  lmf::post_to_main([core] {
    if (auto status = create_windows(core); !status) {
      std::fprintf(stderr, "Failed to setup app: %s\n", status.error().c_str());
      std::fflush(stderr);
      // Ends the process from inside the loop, without quit_loop or on_exit; stderr is flushed
      // first because _exit would not do it.
      _exit(101);
    }
    if (core->setup) {
      if (auto status = core->setup(AppHandle(core)); !status) {
        std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n",
                     status.error().c_str());
        std::fflush(stderr);
        _exit(101);
      }
    }
  });
  // Blocks until quit_loop stops the loop, having stored the exit code before that.
  g_main_loop_run(core_->loop);
  g_main_loop_unref(core_->loop);
  // quit_loop tests this pointer, so it must not keep pointing at the released loop.
  core_->loop = nullptr;
  return core_->exit_code;
}

}  // namespace lmf
