// Process entry and start-up: the environment, the services in their fixed order, the built-in
// configuration on its own 8 MiB thread, and the event loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/context.h"
#include "lib/dispatcher.h"

namespace lmf {

// The process entry: writes a valid PATH back unchanged, then runs the application.
[[noreturn]] void main_entry(int argc, char** argv);

// The builder with the program's services, settings and command dispatcher, in their order.
// `handler` replaces the dispatcher (test builds add probe commands in front of it).
AppBuilder make_builder(InvokeHandler handler = app_invoke_handler);

// Builds and runs the application; the process ends inside. Everything the process creates from
// the start is its user's alone, and the temporary files of killed downloads are cleared away.
[[noreturn]] void run_app(std::vector<std::string> launch_args, AppBuilder builder = make_builder());

// The configuration thread's body: builds the application context around the embedded page.
Context context_thread_body();

// Runs `body` on a thread with an 8 MiB stack and waits for it. A body that fails gives its text;
// a thread that cannot be started stops the program.
Result<Context> build_on_config_thread(const std::function<Context()>& body);

// The same, ending the process with code 101 and one line on standard error when the body fails.
Context build_context_or_stop(const std::function<Context()>& body);

}  // namespace lmf
