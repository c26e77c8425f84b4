// Starts the verified installer as a process of its own: detached in a new session, with the
// program's environment, working folder and standard handles, and nothing else of the program's.
// Two variables hand the running program over to the installer: LMF_UPDATE_PID (this process) and
// LMF_UPDATE_PROGRAM (its executable), so that it knows what to wait for and replace even when
// this process has ended before the installer looked. A third, LMF_UPDATE_UMASK, carries the
// user's own file mask (the program runs with a narrower one).
#pragma once

#include "updater/install_command.h"
#include "platform/result.h"

namespace lmf::updater {

// Returns once the installer runs (not when it ends); "Failed to launch installer: {error}" when it
// could not be started. The child is not waited for: the program is about to end.
Status launch_installer(const InstallCommand& command);

}  // namespace lmf::updater
