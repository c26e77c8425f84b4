// A shell service: a named part of the framework that the page reaches through commands named
// "plugin:<name>|<command>", with an optional page script that adds its functions under the
// bridge object. Services are initialised in registration order when the application is built.
#pragma once

#include <string>
#include <string_view>

#include "framework/command.h"
#include "platform/result.h"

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
  // On the main thread when the event loop is about to end, windows still open.
  virtual void on_exit(const AppHandle&) {}
};

// A service that later work fills in: registered in its place in the order, every command rejected
// with one fixed text.
class PlaceholderService final : public Service {
 public:
  explicit PlaceholderService(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  void handle(const AppHandle&, std::string_view, Invoke invoke) override {
    invoke.responder.reject("The " + name_ + " service is not available yet");
  }

 private:
  std::string name_;
};

}  // namespace lmf
