// A shell service: a named part of the framework that the page reaches through commands named
// "plugin:<name>|<command>", with an optional page script that adds its functions under the
// bridge object. Services are initialised in registration order when the application is built.
#pragma once

#include <string>
#include <string_view>

#include "framework/command.h"
#include "platform/result.h"

typedef struct _GtkWindow GtkWindow;

namespace lmf {

class AppHandle;

class Service {
 public:
  virtual ~Service() = default;
  virtual std::string name() const = 0;
  virtual std::string page_script() const { return {}; }
  // Once, on the main thread, before the event loop runs. A failure stops the start-up.
  virtual Status initialize(const AppHandle&) { return ok(); }
  // On the main thread, for every permitted command of this service; answers through the invoke.
  virtual void handle(const AppHandle& app, std::string_view command, Invoke invoke) = 0;
  // On the main thread when the event loop is about to end. A window closed by the user is gone
  // by then; services that keep a window's state follow it from creation.
  virtual void on_exit(const AppHandle&) {}
  // On the main thread for every window the framework creates, before it is first shown.
  virtual void on_window_created(const AppHandle&, std::string_view /*label*/, GtkWindow*) {}
};

}  // namespace lmf
