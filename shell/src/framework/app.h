// The running application and the builder that makes it.
//
// What command bodies and services plug into (all through `AppHandle`, a cheap copy usable from
// any thread):
//   - `post_to_main(job)`          run something on the main thread (GTK, WebKit, window lookups);
//   - `emit(name, payload)`        send an event to every page, from any thread;
//   - `workers()`, `blocking()`    the asynchronous runtime: command tasks run on the worker pool,
//                                  blocking work on the blocking pool (`spawn_blocking` in
//                                  thread_pool.h, whose join gives the failure text);
//   - `request_exit(code)`         end the program the normal way (exit-time work runs); fails only
//                                  when the event loop no longer runs, after which
//                                  `exit_now(code)` ends the process at once;
//   - `context()`, `app_data_dir()`, `launch_args()`.
// A command answers through its `Responder` (command.h) with JSON, raw bytes (`Bytes`, handed to
// the page as an ArrayBuffer without copying or encoding) or a rejection text.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/command.h"
#include "framework/context.h"
#include "platform/result.h"
#include "framework/service.h"
#include "framework/thread_pool.h"

namespace lmf {

struct AppCore;

class AppHandle {
 public:
  explicit AppHandle(std::shared_ptr<AppCore> core) : core_(std::move(core)) {}

  const Context& context() const;
  const Config& config() const { return context().config; }
  const std::vector<std::string>& launch_args() const;
  // The per-user application-data folder of the identifier (not created here).
  std::filesystem::path app_data_dir() const;

  void post_to_main(std::function<void()> job) const;
  // Checks the name (letters, digits, "-", "/", ":", "_") and delivers the event to every page.
  // An ordered_json payload keeps its members' order (see Answer in command.h).
  Status emit(std::string_view event, const nlohmann::json& payload) const;
  Status emit(std::string_view event, const nlohmann::ordered_json& payload) const;
  Status request_exit(int code) const;
  [[noreturn]] void exit_now(int code) const;

  ThreadPool& workers() const;
  ThreadPool& blocking() const;

  // Main thread only: asks the window to come to the front and take the focus.
  Status focus_window(std::string_view label) const;

  // A registered service by name, for the program's code that drives one (the setup hook and the
  // URL-scheme service); null when none is registered under that name.
  Service* find_service(std::string_view name) const;

 private:
  std::shared_ptr<AppCore> core_;
};

// The program's own command handler: handles the call (answering it now or later through its
// responder) and returns true, or returns false so the framework rejects it as not found.
using InvokeHandler = std::function<bool(const AppHandle&, Invoke&)>;
// Runs once when the loop is ready and the windows exist; an error stops the program.
using SetupHook = std::function<Status(const AppHandle&)>;

class App {
 public:
  explicit App(std::shared_ptr<AppCore> core) : core_(std::move(core)) {}
  AppHandle handle() const { return AppHandle(core_); }
  // Runs the event loop on this (the main) thread until the exit; returns the exit code.
  Result<int> run();

 private:
  std::shared_ptr<AppCore> core_;
};

class AppBuilder {
 public:
  AppBuilder();

  AppBuilder& service(std::unique_ptr<Service> service);
  AppBuilder& invoke_handler(InvokeHandler handler);
  AppBuilder& setup(SetupHook hook);

  // What was registered, in order: service names, "invoke handler" and "setup hook".
  const std::vector<std::string>& registration_order() const { return order_; }

  // Initialises the services in order and prepares the page protocol; the windows are created
  // when the loop runs.
  Result<App> build(Context context, std::vector<std::string> launch_args);

 private:
  std::vector<std::unique_ptr<Service>> services_;
  InvokeHandler invoke_handler_;
  SetupHook setup_;
  std::vector<std::string> order_;
};

// Validates an event name: letters, digits, "-", "/", ":" and "_", not empty.
Status check_event_name(std::string_view event);

}  // namespace lmf
