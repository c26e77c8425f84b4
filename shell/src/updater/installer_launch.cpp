#include "updater/installer_launch.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_mask.h"

extern char** environ;

namespace lmf::updater {
namespace {

// Frees the attribute objects however the launch ends.
struct SpawnSetup {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  int error = 0;

  SpawnSetup() {
    error = posix_spawnattr_init(&attr);
    if (error == 0) error = posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
};

}  // namespace

Status launch_installer(const InstallCommand& command) {
  SpawnSetup setup;
  // A session of its own, so that the installer outlives the program and its terminal; signals
  // as a fresh process has them, whatever the program's threads block or ignore.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  int& e = setup.error;
  if (e == 0) e = posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  if (e == 0) e = posix_spawnattr_setsigmask(&setup.attr, &none);
  if (e == 0) e = posix_spawnattr_setsigdefault(&setup.attr, &all);
  // Only the standard handles go along: an inherited socket of the running program (its
  // single-instance listener among them) would outlive it in the installer.
  if (e == 0) e = posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

  // The installer must know which program to replace and wait for even when this process has
  // ended before the installer looked at its parent.
  // It also gets the user's own file mask back for what it installs and the program it starts
  // again, which the program's narrow one would otherwise follow into.
  char mask[8];
  std::snprintf(mask, sizeof mask, "%04o", static_cast<unsigned>(platform::user_file_mask()));
  std::vector<std::string> handover{"LMF_UPDATE_PID=" + std::to_string(::getpid()), std::string("LMF_UPDATE_UMASK=") + mask};
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) handover.push_back("LMF_UPDATE_PROGRAM=" + self.string());
  auto handed = [](std::string_view entry) {
    return entry.starts_with("LMF_UPDATE_PID=") || entry.starts_with("LMF_UPDATE_PROGRAM=") || entry.starts_with("LMF_UPDATE_UMASK=");
  };
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (!handed(*entry)) envp.push_back(*entry);
  for (auto& entry : handover) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(command.program.c_str()));
  for (const auto& arg : command.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // A bare name is looked up on PATH; a path is used as it is.
  if (e == 0) e = posix_spawnp(&pid, command.program.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
  if (e != 0) return fail("Failed to launch installer: " + std::string(std::strerror(e)));
  return ok();
}

}  // namespace lmf::updater
