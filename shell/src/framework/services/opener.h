// Opening links outside the window: the URL opener (open_url, within its scope) and the process
// shell's `open`, both limited to http, https, mailto and tel and handed to the desktop's default
// application. The opener's page script sends every click on such a link there instead of into the
// window. Also the services registered for their place whose commands the page never calls: they
// refuse with a fixed text.
#pragma once

#include "framework/app.h"

namespace lmf {

class OpenerService final : public Service {
 public:
  std::string name() const override { return "opener"; }
  std::string page_script() const override;
  // open_url {url, with?}: with "inAppBrowser" or none.
  void handle(const AppHandle& app, std::string_view command, Invoke invoke) override;
};

class ProcessShellService final : public Service {
 public:
  std::string name() const override { return "shell"; }
  // open {path}: a link; nothing else of the process shell is offered.
  void handle(const AppHandle& app, std::string_view command, Invoke invoke) override;
};

// A service that has its place in the order but nothing the page may use.
class RefusingService final : public Service {
 public:
  RefusingService(std::string name, std::string refusal) : name_(std::move(name)), refusal_(std::move(refusal)) {}
  std::string name() const override { return name_; }
  void handle(const AppHandle&, std::string_view, Invoke invoke) override { invoke.responder.reject(refusal_); }

 private:
  std::string name_, refusal_;
};

// The scheme of `url` is one the program hands to the desktop: http, https, mailto or tel.
bool openable_link(std::string_view url);
// The scheme of `url` is http or https.
bool web_link(std::string_view url);

// Main thread: hands `url` to the desktop's default application for its scheme.
Status open_with_desktop(const std::string& url);

}  // namespace lmf
