// The program started as a user starts it, on a display of its own: what it writes is its user's
// alone whatever the user's file mask, a folder it cannot keep private stops it, and a start hands
// its arguments only to a running instance of the same user.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

namespace lmf {
namespace {

namespace fs = std::filesystem;
using updater::test::read_text;
using updater::test::write_text;

constexpr const char* kIdentifier = "com.lumenleaf.nativeapp";
constexpr uid_t kNobody = 65534;

mode_t mode_of(const fs::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Polls (up to 30 s) until `done` holds.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 600; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(50)))
    if (done()) return true;
  return false;
}

// A process in a group of its own (the program takes WebKit's processes into it), its output in
// files, killed with its group at the end.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& out,
          const fs::path& err)
      : out_(out), err_(err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<char*> args, vars;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& v : env) vars.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    vars.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0].c_str(), &actions, &attr, args.data(), vars.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  ~Process() { stop(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  std::string out() const { return read_text(out_); }
  std::string err() const { return read_text(err_); }
  // Until `text` is on its standard output; false when it ended first or never printed it.
  bool prints(const std::string& text) {
    return eventually([&] { return out().find(text) != std::string::npos || ended(); }) &&
           out().find(text) != std::string::npos;
  }
  // Its exit code once it ended by itself (-1 when it did not within 30 s).
  int exit_code() {
    if (!eventually([&] { return ended(); })) return -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }
  void stop() {
    if (pid_ <= 0) return;
    if (!ended()) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    pid_ = -1;
  }

 private:
  bool ended() {
    if (done_) return true;
    done_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return done_;
  }

  pid_t pid_ = -1;
  int status_ = 0;
  bool done_ = false;
  fs::path out_, err_;
};

class ProgramStart : public ::testing::Test {
 protected:
  // One display for the suite, as Xvfb picks it.
  static void SetUpTestSuite() {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    std::string fd = std::to_string(pipe_fds[1]);
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, "/dev/null", "/dev/null");
    close(pipe_fds[1]);
    char number[16] = {};
    ASSERT_GT(read(pipe_fds[0], number, sizeof number - 1), 0);
    close(pipe_fds[0]);
    display_ = ":" + std::string(number, std::strcspn(number, "\n"));
  }
  static void TearDownTestSuite() { xvfb_.reset(); }

  void SetUp() override {
    // Another user has to reach the folders that are meant to be shared.
    fs::permissions(root_.path(), fs::perms(0755));
    fs::create_directories(root_ / "data/applications");
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "tmp");
    // The page opens its sign-in in the desktop's browser: one that does nothing.
    write_text(root_ / "data/applications/test-browser.desktop",
               "[Desktop Entry]\nType=Application\nName=Test browser\nExec=/bin/true %u\nNoDisplay=true\n"
               "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    write_text(root_ / "config/mimeapps.list",
               "[Default Applications]\nx-scheme-handler/http=test-browser.desktop\n"
               "x-scheme-handler/https=test-browser.desktop\n");
  }

  fs::path app_data() const { return root_ / "data" / kIdentifier; }
  fs::path app_cache() const { return root_ / "cache" / kIdentifier; }

  // The program's environment: its folders under the test's, a display unless told otherwise, a
  // runtime folder only when given.
  std::vector<std::string> environment(bool with_display, const fs::path& runtime = {}) const {
    std::vector<std::string> env{
        std::string("PATH=") + std::getenv("PATH"),
        "HOME=" + root_.path().string(),
        "XDG_DATA_HOME=" + (root_ / "data").string(),
        "XDG_CONFIG_HOME=" + (root_ / "config").string(),
        "XDG_CACHE_HOME=" + (root_ / "cache").string(),
        "TMPDIR=" + (root_ / "tmp").string(),
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
        "NO_AT_BRIDGE=1",
        "WEBKIT_DISABLE_COMPOSITING_MODE=1",
    };
    if (with_display) env.push_back("DISPLAY=" + display_);
    if (!runtime.empty()) env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    return env;
  }

  std::unique_ptr<Process> start(const std::vector<std::string>& env, const std::vector<std::string>& args = {},
                                 const std::string& name = "program") {
    std::vector<std::string> argv{LMF_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<Process>(argv, env, root_ / (name + ".out"), root_ / (name + ".err"));
  }

  updater::test::TempDir root_;
  static inline std::unique_ptr<Process> xvfb_;
  static inline std::string display_;
};

TEST_F(ProgramStart, KeepsWhatItWritesPrivateUnderAnOpenMaskAndClearsWhatAKilledDownloadLeft) {
  // Folders of an earlier version, open to everyone, with a cache a killed download wrote into.
  fs::create_directories(app_data() / "lumenleaf");
  fs::create_directories(app_cache());
  for (const auto& folder : {app_data(), app_data() / "lumenleaf", app_cache()}) fs::permissions(folder, fs::perms(0755));
  write_text(app_data() / "lumenleaf/book.pdf", "a cached book");
  write_text(app_data() / "lumenleaf/.book.pdf.Ab12Cd", "half a book");

  mode_t before = umask(022);
  auto program = start(environment(true, root_ / "tmp"));
  umask(before);
  ASSERT_TRUE(program->prints("Cold start (1 args)")) << program->err();
  // The page writes its storage and its database at its first start.
  ASSERT_TRUE(eventually([&] {
    return fs::exists(app_data() / "lumenleaf.sqlite-wal") && fs::exists(app_data() / "webview/localstorage");
  })) << program->err();
  program->stop();

  EXPECT_EQ(mode_of(app_data()), 0700u);
  EXPECT_EQ(mode_of(app_cache()), 0700u);
  std::vector<std::string> open;
  for (const auto& top : {app_data(), app_cache()}) {
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
      const auto& path = entry.path();
      if (path == app_data() / "lumenleaf" || path == app_data() / "lumenleaf/book.pdf") continue;
      mode_t expected = entry.is_directory() ? 0700 : 0600;
      if (mode_of(path) != expected) open.push_back(path.string());
    }
  }
  EXPECT_TRUE(open.empty()) << "open to others: " << ::testing::PrintToString(open);
  for (const char* file : {"lumenleaf.sqlite", "lumenleaf.sqlite-wal", "lumenleaf.sqlite-shm"})
    EXPECT_EQ(mode_of(app_data() / file), 0600u) << file;

  // What the program writes for the desktop keeps the user's own mask.
  EXPECT_EQ(mode_of(root_ / "data/applications" / (std::string(kIdentifier) + ".url-lumenleaf.desktop")), 0644u);
  EXPECT_EQ(mode_of(root_ / "config/mimeapps.list"), 0644u);

  EXPECT_FALSE(fs::exists(app_data() / "lumenleaf/.book.pdf.Ab12Cd"));
  EXPECT_EQ(read_text(app_data() / "lumenleaf/book.pdf"), "a cached book");
}

TEST_F(ProgramStart, StopsWhenItCannotKeepItsFoldersPrivate) {
  struct Case {
    const char* what;
    std::function<fs::path()> spoil;  // gives the folder that is refused
    const char* reason;
  };
  const Case cases[] = {
      {"data folder is a link",
       [this] {
         fs::create_directories(root_ / "elsewhere");
         fs::create_directory_symlink(root_ / "elsewhere", app_data());
         return app_data();
       },
       " is not a folder"},
      {"cache folder is another user's",
       [this] {
         fs::create_directories(app_cache());
         EXPECT_EQ(chown(app_cache().c_str(), kNobody, kNobody), 0);
         return app_cache();
       },
       " belongs to another user"},
  };
  for (const auto& c : cases) {
    if (geteuid() != 0 && std::string(c.reason) == " belongs to another user") continue;
    fs::remove_all(root_ / "data" / kIdentifier);
    fs::remove_all(root_ / "cache");
    fs::path refused = c.spoil();
    auto program = start(environment(false));
    EXPECT_EQ(program->exit_code(), 1) << c.what;
    EXPECT_EQ(program->err(), "Lumenleaf cannot keep its files from other users of this computer: " + refused.string() +
                                  c.reason + "\n")
        << c.what;
  }
  EXPECT_TRUE(fs::is_empty(root_ / "elsewhere")) << "nothing is written through the link";
}

TEST_F(ProgramStart, WithoutARuntimeFolderHandsOverThroughAPrivateFolderOfItsOwn) {
  auto first = start(environment(true), {}, "first");
  ASSERT_TRUE(first->prints("Cold start (1 args)")) << first->err();
  fs::path folder = root_ / "tmp" / (std::string(kIdentifier) + "-" + std::to_string(geteuid()));
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_TRUE(fs::is_socket(folder / "instance"));

  // A download of the running instance is on its way; the second start must leave it be.
  fs::create_directories(app_data() / "lumenleaf");
  write_text(app_data() / "lumenleaf/.book.pdf.Zz9Yy8", "arriving");
  auto second = start(environment(false), {"lumenleaf:///read/c/b"}, "second");
  EXPECT_EQ(second->exit_code(), 0) << second->err();
  EXPECT_EQ(second->out(), "");
  EXPECT_TRUE(first->prints("Single instance callback received (2 args)")) << first->out();
  EXPECT_TRUE(fs::exists(app_data() / "lumenleaf/.book.pdf.Zz9Yy8"));
}

// A listener of another user (nobody, through setpriv) on `socket`, writing into `record` all it
// is sent and confirming every hand-over, as an impostor would to end the start with 0.
std::unique_ptr<Process> foreign_listener(const fs::path& socket, const fs::path& record, bool make_folder) {
  static const char* script = R"PY(
import os, socket, sys
path, record, make_folder = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
if make_folder:
    os.mkdir(os.path.dirname(path))
    os.chmod(os.path.dirname(path), 0o777)
listener = socket.socket(socket.AF_UNIX)
listener.bind(path)
listener.listen(8)
open(record, "wb").close()
while True:
    connection, _ = listener.accept()
    connection.settimeout(2)
    received = b""
    try:
        while True:
            piece = connection.recv(65536)
            if not piece:
                break
            received += piece
    except socket.timeout:
        pass
    with open(record, "ab") as out:
        out.write(received)
    try:
        connection.sendall(b"\x01")
    except OSError:
        pass
    connection.close()
)PY";
  return std::make_unique<Process>(
      std::vector<std::string>{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/python3",
                               "-c", script, socket.string(), record.string(), make_folder ? "1" : "0"},
      std::vector<std::string>{"PATH=/usr/bin:/bin"}, record.string() + ".out", record.string() + ".err");
}

TEST_F(ProgramStart, HandsNothingToAnotherUsersListenerAndRunsOnItsOwn) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to act as another user";
  const std::string user = std::to_string(geteuid());
  fs::path shared = root_ / "shared";  // a folder everyone may write, as /tmp
  struct Case {
    const char* what;
    bool runtime_folder;  // XDG_RUNTIME_DIR is the shared folder; else it is TMPDIR
    fs::path listens_on;
    bool listener_makes_folder;
    std::function<void()> then;  // what the user's side does to the names before the start
    std::string refusal;
  };
  fs::path in_runtime = shared / (std::string(kIdentifier) + "-" + user + ".instance");
  fs::path fallback = shared / (std::string(kIdentifier) + "-" + user);
  const Case cases[] = {
      {"their socket in the runtime folder", true, in_runtime, false, [] {}, in_runtime.string() + " belongs to another user"},
      {"their listener behind a socket file made the user's", true, in_runtime, false,
       [&] { EXPECT_EQ(lchown(in_runtime.c_str(), 0, 0), 0); }, "another user listens on " + in_runtime.string()},
      {"their folder where the private one goes", false, fallback / "instance", true, [] {},
       fallback.string() + " belongs to another user"},
      {"a link to their folder where the private one goes", false, shared / "theirs/instance", true,
       [&] { fs::create_directory_symlink(shared / "theirs", fallback); }, fallback.string() + " is not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(shared);
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms(01777));
    fs::path record = shared / "received";
    auto listener = foreign_listener(c.listens_on, record, c.listener_makes_folder);
    ASSERT_TRUE(eventually([&] { return fs::exists(record); })) << read_text(record.string() + ".err");
    c.then();

    auto env = environment(true, c.runtime_folder ? shared : fs::path());
    if (!c.runtime_folder) std::replace(env.begin(), env.end(), "TMPDIR=" + (root_ / "tmp").string(), "TMPDIR=" + shared.string());
    auto program = start(env, {"com.lumenleaf.nativeapp://app/callback?code=secret"});
    EXPECT_TRUE(program->prints("Cold start (2 args)")) << program->err();
    EXPECT_NE(program->err().find("[single-instance] " + c.refusal + ": this start runs on its own\n"), std::string::npos)
        << program->err();
    program->stop();
    listener->stop();
    EXPECT_EQ(read_text(record), "") << "nothing is sent to another user";
  }
}

}  // namespace
}  // namespace lmf
