// Routes one command call: "plugin:<service>|<command>" to that service after the permission
// check, everything else to the program's invoke handler.
#include <fmt/format.h>

#include "framework/app_core.h"
#include "framework/bridge_messages.h"

namespace lmf {

void dispatch_invoke(const std::shared_ptr<AppCore>& core, Invoke invoke, CallOrigin origin) {
  AppHandle app(core);
  constexpr std::string_view kServicePrefix = "plugin:";
  std::string_view name = invoke.command;
  if (name.rfind(kServicePrefix, 0) == 0) {
    auto rest = name.substr(kServicePrefix.size());
    auto bar = rest.find('|');
    auto service_name = rest.substr(0, bar);
    if (bar != std::string_view::npos && core->context.permissions) {
      auto allowed = core->context.permissions->check(name, origin);
      if (!allowed) {
        invoke.responder.reject(allowed.error());
        return;
      }
      invoke.scope = std::move(allowed).value();
    }
    for (auto& service : core->services) {
      if (bar != std::string_view::npos && service->name() == service_name) {
        std::string command(rest.substr(bar + 1));
        service->handle(app, command, std::move(invoke));
        return;
      }
    }
    invoke.responder.reject(fmt::format("plugin {} not found", service_name));
    return;
  }
  if (core->invoke_handler && core->invoke_handler(app, invoke)) return;
  invoke.responder.reject(fmt::format("Command {} not found", invoke.command));
}

std::string answer_for_page(AppCore& core, Outcome outcome) {
  return answer_text(std::move(outcome), [&core](SharedBytes bytes) { return core.loopback->park(std::move(bytes)); });
}

}  // namespace lmf
