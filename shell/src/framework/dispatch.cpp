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
    // Without a bar the whole rest is taken as the service name: "plugin:updater" skips the check
    // and matches no service below, so it ends in the "not found" rejection naming "updater".
    auto service_name = rest.substr(0, bar);
    // The check is given the full name, prefix included, and what it grants travels on as the
    // invoke's scope. Without a permission authority the scope stays as it came.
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
        // Copied out first, because `rest` is a view into invoke.command and the invoke is moved
        // away on the next line.
        std::string command(rest.substr(bar + 1));
        service->handle(app, command, std::move(invoke));
        return;
      }
    }
    invoke.responder.reject(fmt::format("plugin {} not found", excerpt(service_name)));
    return;
  }
  // A false return means the handler did not take the command. The invoke is not moved in, since
  // its responder and command are still needed for the rejection.
  if (core->invoke_handler && core->invoke_handler(app, invoke)) return;
  invoke.responder.reject(fmt::format("Command {} not found", excerpt(invoke.command)));
}

// Arms a one-shot timer that runs `sweep`; the flag `due` points to allows one pending timer at a
// time, however many answers are parked meanwhile.
void sweep_later(const std::shared_ptr<AppCore>& core, bool AppCore::*due, bool (*sweep)(AppCore&)) {
  if ((*core).*due) return;
  (*core).*due = true;
  // Holds the core weakly, so a waiting timer does not keep it alive; if it is gone, the timer
  // just ends.
  struct Later {
    std::weak_ptr<AppCore> core;
    bool AppCore::*due;
    bool (*sweep)(AppCore&);
  };
  // The extra 100 ms let the timer fire after the newest answer's lifetime has run out, not right
  // on its edge.
  auto after = std::chrono::duration_cast<std::chrono::milliseconds>(kAnswerLifetime).count() + 100;
  g_timeout_add_full(
      G_PRIORITY_LOW, static_cast<guint>(after),
      [](gpointer data) -> gboolean {
        const auto& later = *static_cast<Later*>(data);
        auto alive = later.core.lock();
        if (!alive) return G_SOURCE_REMOVE;
        (*alive).*later.due = false;
        // The flag has to be cleared before this, or the new call would return at once and the
        // answers still parked would get no further sweep.
        if (later.sweep(*alive)) sweep_later(alive, later.due, later.sweep);
        return G_SOURCE_REMOVE;
      },
      new Later{core, due, sweep}, [](gpointer data) { delete static_cast<Later*>(data); });
}

namespace {

// An answer the page never came for is let go of a lifetime after it was parked.
bool sweep_answers(AppCore& core) {
  // The result tells the timer whether to arm itself again.
  core.answers->drop_expired();
  return !core.answers->empty();
}

}  // namespace

std::string answer_for_page(const std::shared_ptr<AppCore>& core, Outcome outcome) {
  // Whole parts, rounded down and kept within the limits: two and a half part sizes give 2, and
  // anything under one part size, even nothing, gives 1.
  auto loopback_parts = [](std::size_t size) { return std::clamp<std::size_t>(size / kLoopbackPartSize, 1, kMostLoopbackParts); };
  return answer_text(
      std::move(outcome),
      [&](SharedBytes bytes) {
        std::size_t size = bytes->size();
        // Up to and including this size the answer is fetched in one piece from the page origin; a
        // larger one goes through the loopback server in parts.
        if (size <= kLargestSchemeAnswer) {
          auto token = core->answers->park(std::move(bytes));
          sweep_later(core, &AppCore::answer_sweep_due, sweep_answers);
          return ParkedAt{1, std::string(kPageOrigin) + std::string(kAnswersPath) + token};
        }
        std::size_t parts = loopback_parts(size);
        auto token = core->answers->park(std::move(bytes), parts);
        sweep_later(core, &AppCore::answer_sweep_due, sweep_answers);
        return ParkedAt{parts, core->loopback->answers_base_url() + token};
      },
      // Only the loopback server streams bytes as they come: the page scheme's answers are whole.
      [&](FillingAnswer filling) {
        // Counted from the announced length, as the bytes are not all in yet, and read before
        // `filling` is moved away.
        std::size_t parts = loopback_parts(filling.filling->length());
        auto token = core->answers->park(std::move(filling), parts);
        sweep_later(core, &AppCore::answer_sweep_due, sweep_answers);
        return ParkedAt{parts, core->loopback->answers_base_url() + token};
      });
}

}  // namespace lmf
