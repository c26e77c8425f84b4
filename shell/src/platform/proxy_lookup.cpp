/*
 * Answers a proxy query by starting the helper program with an environment made for that one query
 * and reading its standard output through a pipe. libproxy_lookup turns away queries that leave
 * nothing to evaluate; run_helper spawns the child, collects its text until end of file or the
 * deadline, and reaps it. The first printed line becomes the answer, while a failed run and an
 * explicit direct answer both come back as none.
 */
#include "platform/proxy_lookup.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

namespace lmf::platform {
namespace {

// Variables through which libproxy (or a parent's proxy settings) could steer the helper.
bool steers_libproxy(std::string_view entry) {
  auto name = entry.substr(0, entry.find('='));
  auto ends_with = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
  };
  return ends_with("_proxy") || ends_with("_PROXY") || name.starts_with("PX_") ||
         name.starts_with("_PX_");
}

std::vector<std::string> helper_environment(const AutoProxyQuery& query) {
  std::vector<std::string> env;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (!steers_libproxy(*entry)) env.emplace_back(*entry);
  }
  const std::string source = query.auto_config_url ? "pac+" + *query.auto_config_url : "wpad://";
  env.push_back("PX_CONFIG_ORDER=config_envvar");
  env.push_back("http_proxy=" + source);
  env.push_back("https_proxy=" + source);
  return env;
}

// The result points into `texts`, which must outlive it and stay unchanged; the closing null marks
// the end of the array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// Runs the helper and returns what it printed, or none when it could not run, failed or took too long.
std::optional<std::string> run_helper(const std::filesystem::path& helper, const AutoProxyQuery& query,
                                      std::chrono::milliseconds limit) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  std::vector<std::string> args = {helper.string(), query.url};
  std::vector<std::string> env = helper_environment(query);
  auto argv = pointers(args);
  auto envp = pointers(env);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go, or read would never report end of file after the
  // helper exits.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }

  std::string printed;
  bool timed_out = false;
  // Fixed once before the loop, so neither output that trickles in nor interrupted calls can
  // stretch the limit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd fd{out[0], POLLIN, 0};
    int ready = poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timed_out = ready == 0;
      break;
    }
    char buffer[512];
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    printed.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  // The kill must come before waitpid, which would otherwise block on a helper that is still
  // running.
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Text printed before a crash or a non-zero exit is dropped, since the list may be incomplete.
  if (timed_out || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return printed;
}

}  // namespace

AutoProxyLookup libproxy_lookup(std::filesystem::path helper, std::chrono::milliseconds limit) {
  return [helper = std::move(helper), limit](const AutoProxyQuery& query) -> std::optional<std::string> {
    // An empty script URL cannot be fetched: the lookup fails, and failures mean direct.
    if (query.auto_config_url && query.auto_config_url->empty()) return std::nullopt;
    if (!query.auto_config_url && !query.auto_detect) return std::nullopt;
    auto printed = run_helper(helper, query, limit);
    if (!printed) return std::nullopt;
    // libproxy lists the proxies to try in order; the first one is used.
    std::string first = printed->substr(0, printed->find('\n'));
    if (first.empty() || first.starts_with("direct://")) return std::nullopt;
    return first;
  };
}

std::filesystem::path default_proxy_lookup_helper() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "lumenleaf-proxy-lookup";
  return self.parent_path() / "lumenleaf-proxy-lookup";
}

}  // namespace lmf::platform
