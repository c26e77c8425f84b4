#include "lib/start_up.h"

#include <glib.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app_config.h"
#include "framework/services/deep_link.h"
#include "framework/services/fs.h"
#include "framework/services/http.h"
#include "framework/services/opener.h"
#include "framework/services/single_instance.h"
#include "framework/services/sql.h"
#include "framework/services/window_state.h"
#include "lib/deep_links.h"
#include "network/downloads/cache_file.h"
#include "network/downloads/download_path.h"
#include "platform/file_mask.h"
#include "platform/paths.h"
#include "platform/private_folder.h"

namespace lmf {

namespace {

constexpr std::size_t kConfigThreadStack = 8u * 1024u * 1024u;

[[noreturn]] void stop(int code, const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}

struct ConfigThread {
  const std::function<Context()>* body;
  std::optional<Context> context;
  std::string failure;
};

void* run_config_thread(void* data) {
  auto* job = static_cast<ConfigThread*>(data);
  pthread_setname_np(pthread_self(), "gen-config");
  try {
    job->context = (*job->body)();
  } catch (const std::exception& e) {
    job->failure = e.what();
  } catch (...) {
    job->failure = "unknown failure";
  }
  return nullptr;
}

}  // namespace

Result<Context> build_on_config_thread(const std::function<Context()>& body) {
  ConfigThread job{&body, std::nullopt, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kConfigThreadStack);
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, run_config_thread, &job);
  pthread_attr_destroy(&attributes);
  if (error != 0) stop(101, std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
  pthread_join(thread, nullptr);
  if (!job.context) return Failure{job.failure};
  return std::move(*job.context);
}

Context build_context_or_stop(const std::function<Context()>& body) {
  auto context = build_on_config_thread(body);
  if (!context) stop(101, "creating the generated configuration failed: " + context.error());
  return std::move(context).value();
}

Context context_thread_body() { return config::build_context(config::embedded_page_files()); }

AppBuilder make_builder(InvokeHandler handler) {
  // The fixed order in which the services are registered and initialised.
  AppBuilder builder;
  builder.service(std::make_unique<SingleInstanceService>(on_second_instance))
      .service(std::make_unique<OpenerService>())
      .service(std::make_unique<SqlService>())
      .service(std::make_unique<HttpService>())
      .service(std::make_unique<ProcessShellService>())
      .service(std::make_unique<FsService>())
      .service(std::make_unique<RefusingService>("web-auth", "Web authentication is not used on the desktop"))
      .invoke_handler(std::move(handler))
      .service(std::make_unique<DeepLinkService>())
      .service(std::make_unique<WindowStateService>())
      // Updates are installed by the program's own updater only; the framework's never installs.
      .service(std::make_unique<RefusingService>(
          "updater", "The framework's update service is not used: updates come through the program's own updater"))
      .setup(setup_deep_links);
  return builder;
}

namespace {

// The data and the cache folder, created or tightened to 0700; one that is a link or another
// user's stops the program.
void make_folders_private(const Config& config) {
  for (const auto& folder : {platform::app_data_dir(config.identifier), platform::app_cache_dir(config.identifier)}) {
    if (auto made = platform::make_private_folder(folder); !made) {
      stop(1, config.product_name + " cannot keep its files from other users of this computer: " + made.error());
    }
  }
}

}  // namespace

void run_app(std::vector<std::string> launch_args, AppBuilder builder) {
  // Before anything is written: the page's storage holds the sign-in tokens, the databases the
  // user's notes. WebKit's processes inherit the mask.
  platform::keep_new_files_private();
  auto context = build_context_or_stop(context_thread_body);
  make_folders_private(context.config);
  auto app = builder.build(std::move(context), std::move(launch_args));
  if (!app) stop(101, "error while running the application: " + app.error());
  // Only the instance that runs gets here, and before any download starts: a temporary file in the
  // cache now is one a killed download left.
  downloads::remove_abandoned_temporaries(downloads::cache_folder(app->handle().app_data_dir()));
  auto code = app->run();
  if (!code) stop(101, "error while running the application: " + code.error());
  std::fflush(stdout);
  std::fflush(stderr);
  // Worker threads may still be inside a transfer; the process ends without waiting for them.
  _exit(*code);
}

void main_entry(int argc, char** argv) {
  if (const char* path = std::getenv("PATH"); path != nullptr && g_utf8_validate(path, -1, nullptr)) {
    std::string value(path);
    if (setenv("PATH", value.c_str(), 1) != 0) {
      stop(101, std::string("failed to set environment variable `PATH`: ") + std::strerror(errno));
    }
  }
  run_app(std::vector<std::string>(argv, argv + argc));
}

}  // namespace lmf
