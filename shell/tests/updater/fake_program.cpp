// Stands in for the program in the installer tests. Every run appends one line to the file named
// by LMF_FAKE_RECORD: its version, process and session ids, the descriptors it holds and its
// arguments, and the file mask it was started with. With --spawn-installer it narrows its mask as
// the program does, starts the installer the way the updater does, holds a descriptor the
// installer must not inherit, and ends after LMF_FAKE_LINGER_MS.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/file_mask.h"
#include "updater/installer_launch.h"

namespace {

void record(const std::string& line) {
  if (const char* file = std::getenv("LMF_FAKE_RECORD")) std::ofstream(file, std::ios::app) << line << "\n";
}

std::string open_descriptors() {
  std::string fds;
  if (DIR* dir = opendir("/proc/self/fd")) {
    int own = dirfd(dir);
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != own) fds += std::string(fds.empty() ? "" : ",") + entry->d_name;
    closedir(dir);
  }
  return fds;
}

}  // namespace

int main(int argc, char** argv) {
  char mask[16];
  std::snprintf(mask, sizeof mask, " umask=%04o", static_cast<unsigned>(lmf::platform::user_file_mask()));
  std::string line = "version=" LMF_FAKE_VERSION " pid=" + std::to_string(getpid()) + " sid=" + std::to_string(getsid(0)) +
                     mask + " fds=" + open_descriptors() + " args=";
  for (int i = 1; i < argc; ++i) line += std::string(i > 1 ? "|" : "") + argv[i];
  record(line);
  if (argc < 3 || std::string(argv[1]) != "--spawn-installer") return 0;

  lmf::platform::keep_new_files_private();
  int kept = ::open("/dev/null", O_RDONLY);  // without close-on-exec, on purpose
  lmf::updater::InstallCommand command{argv[2], {argv + 3, argv + argc}};
  auto launched = lmf::updater::launch_installer(command);
  if (!launched) {
    record("launch-failed " + launched.error());
    return 1;
  }
  const char* linger = std::getenv("LMF_FAKE_LINGER_MS");
  std::this_thread::sleep_for(std::chrono::milliseconds(linger ? std::atoi(linger) : 0));
  record("ended pid=" + std::to_string(getpid()));
  ::close(kept);
  return 0;
}
