// Routes one command call: "plugin:<service>|<command>" to that service after the permission
// check, everything else to the program's invoke handler.
#include <fmt/format.h>

#include <algorithm>

#include "framework/app_core.h"
#include "framework/bridge_messages.h"
#include "platform/input_excerpt.h"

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
    invoke.responder.reject(fmt::format("plugin {} not found", excerpt(service_name)));
    return;
  }
  if (core->invoke_handler && core->invoke_handler(app, invoke)) return;
  invoke.responder.reject(fmt::format("Command {} not found", excerpt(invoke.command)));
}

namespace {

// One sweep at a time, a lifetime after the answer that called for it: an answer the page never
// came for is let go of then.
void sweep_answers_later(const std::shared_ptr<AppCore>& core) {
  if (core->answer_sweep_due) return;
  core->answer_sweep_due = true;
  auto after = std::chrono::duration_cast<std::chrono::milliseconds>(kAnswerLifetime).count() + 100;
  g_timeout_add_full(
      G_PRIORITY_LOW, static_cast<guint>(after),
      [](gpointer data) -> gboolean {
        auto alive = static_cast<std::weak_ptr<AppCore>*>(data)->lock();
        if (!alive) return G_SOURCE_REMOVE;
        alive->answer_sweep_due = false;
        alive->answers->drop_expired();
        if (!alive->answers->empty()) sweep_answers_later(alive);
        return G_SOURCE_REMOVE;
      },
      new std::weak_ptr<AppCore>(core), [](gpointer data) { delete static_cast<std::weak_ptr<AppCore>*>(data); });
}

}  // namespace

std::string answer_for_page(const std::shared_ptr<AppCore>& core, Outcome outcome) {
  return answer_text(std::move(outcome), [&core](SharedBytes bytes) {
    std::size_t size = bytes->size();
    if (size <= kLargestSchemeAnswer) {
      auto token = core->answers->park(std::move(bytes));
      sweep_answers_later(core);
      return ParkedAt{1, std::string(kPageOrigin) + std::string(kAnswersPath) + token};
    }
    std::size_t parts = std::clamp<std::size_t>(size / kLoopbackPartSize, 1, kMostLoopbackParts);
    auto token = core->answers->park(std::move(bytes), parts);
    sweep_answers_later(core);
    return ParkedAt{parts, core->loopback->answers_base_url() + token};
  });
}

}  // namespace lmf
