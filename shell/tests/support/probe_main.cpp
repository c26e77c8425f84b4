// The real shell with a few probe commands in front of its dispatcher, for the end-to-end tests
// and the benchmarks: raw bytes of a given size from a task, an event on request, an echo.
#include "lib/start_up.h"

namespace {

using namespace lmf;

Outcome probe_bytes(const CommandArgs& args) {
  auto size = args.get<std::uint64_t>("size");
  if (!size) return size.failure();
  Bytes bytes(*size);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return Answer(std::move(bytes));
}

bool probe_handler(const AppHandle& app, Invoke& invoke) {
  if (invoke.command == "probe_bytes") {
    auto call = std::make_shared<Invoke>(std::move(invoke));
    app.workers().post([call] { call->responder.answer(probe_bytes(call->args)); });
    return true;
  }
  if (invoke.command == "probe_emit") {
    auto event = invoke.args.get<std::string>("event");
    auto payload = invoke.args.get<JsonRef>("payload");
    if (!event) return invoke.responder.reject(event.error()), true;
    if (!payload) return invoke.responder.reject(payload.error()), true;
    // From a worker thread, as command bodies emit.
    nlohmann::json sent_payload = payload->get();
    auto call = std::make_shared<Invoke>(std::move(invoke));
    app.workers().post([app, call, event = *event, payload = std::move(sent_payload)] {
      auto sent = app.emit(event, payload);
      if (sent) call->responder.resolve(nullptr);
      else call->responder.reject(sent.error());
    });
    return true;
  }
  if (invoke.command == "probe_echo") {
    // Bytes come back as they came, arguments beside them are left out.
    if (invoke.args.body()) invoke.responder.answer(Answer(SharedBytes(invoke.args.body())));
    else invoke.responder.resolve(invoke.args.json_value());
    return true;
  }
  return app_invoke_handler(app, invoke);
}

}  // namespace

int main(int argc, char** argv) {
  run_app(std::vector<std::string>(argv, argv + argc), make_builder(probe_handler));
}
