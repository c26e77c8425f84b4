// The release's self-extracting installer, started the way the updater starts it: by a running
// program (a stand-in built for the test) that ends right after.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "test_files.h"
#include "updater/installer_launch.h"

namespace lmf::updater {
namespace {

namespace fs = std::filesystem;

using test::read_text;

// Makes one shell word of the text, spaces included. The text must not contain a single quote
// itself, as that would end the word early.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = dir_ / "app/lumenleaf";
    run_ = dir_ / "Lumenleaf_update_2.0.0.run";
    record_ = dir_ / "record";
    fs::create_directories(dir_ / "app");
    fs::copy_file(LMF_FAKE_V1, program_);
    // An uncommon mode, so that a kept mode can be told from a default such as 0755.
    fs::permissions(program_, fs::perms(0751));
    std::string make = quoted(LMF_MAKE_RUN) + " " + quoted(LMF_FAKE_V2) + " 2.0.0 " + quoted(run_.string());
    ASSERT_EQ(std::system(make.c_str()), 0);
    // What the installer carries: the program without its debugging information.
    std::string strip = "strip -o " + quoted((dir_ / "v2-stripped").string()) + " " + quoted(LMF_FAKE_V2);
    ASSERT_EQ(std::system(strip.c_str()), 0);
    // Kept as the reference that installed_is_v2 compares with byte by byte.
    v2_ = read_text(dir_ / "v2-stripped");
    setenv("LMF_FAKE_RECORD", record_.c_str(), 1);
    setenv("LMF_FAKE_LINGER_MS", "300", 1);
  }
  // Runs the installed program, which starts the installer with `switches` and ends 300 ms later.
  void start_update(const std::string& switches) {
    // The switches go in unquoted so that the shell splits them; a test that needs a space or an
    // empty argument inside them brings its own quotes.
    std::string command = quoted(program_.string()) + " --spawn-installer " + quoted(run_.string()) + " " + switches;
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // Polls (up to 10 s) until `done` holds for the record.
  bool wait_for(const std::function<bool()>& done) {
    // 200 rounds of 50 ms make the 10 s. The sleep sits in the loop's step, so the first check
    // comes without a delay.
    for (int i = 0; i < 200; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(50)))
      if (done()) return true;
    return false;
  }

  std::string record() const { return read_text(record_); }
  bool installed_is_v2() const { return read_text(program_) == v2_; }
  std::string log() const { return read_text(run_.string() + ".log"); }

  test::TempDir temp_;
  // Refers into temp_, so it has to come after it.
  const fs::path& dir_ = temp_.path();
  fs::path program_, run_, record_;
  std::string v2_;
};

TEST_F(Installer, ReplacesTheProgramAfterItEndedAndStartsItAgain) {
  start_update("/P /R /UPDATE /ARGS lumenleaf://read/12/34 'a b' ''");
  ASSERT_TRUE(wait_for([&] { return record().find("version=2") != std::string::npos; })) << record();
  std::string r = record();
  // A missing "ended" line fails here too, because find then gives npos, which is larger than any
  // position.
  EXPECT_LT(r.find("ended pid="), r.find("version=2")) << "started again only after the program ended:\n" << r;
  EXPECT_NE(r.find("fds=0,1,2 args=lumenleaf://read/12/34|a b|\n"), std::string::npos)
      << "the same arguments, and no descriptor of the old program:\n" << r;
  EXPECT_TRUE(installed_is_v2());
  EXPECT_EQ(fs::status(program_).permissions(), fs::perms(0751)) << "the program keeps its mode";
  EXPECT_NE(log().find("installed version 2.0.0"), std::string::npos) << log();
  for (const auto& entry : fs::directory_iterator(dir_ / "app"))
    EXPECT_EQ(entry.path().filename(), "lumenleaf") << "no staged copy is left behind";
}

TEST_F(Installer, KnowsTheProgramEvenWhenItEndedFirst) {
  // Replaces the 300 ms from SetUp, so the program may be gone before the installer looks for the
  // process that started it.
  setenv("LMF_FAKE_LINGER_MS", "0", 1);
  start_update("/P /R /UPDATE /ARGS again");
  ASSERT_TRUE(wait_for([&] { return record().find("version=2") != std::string::npos; })) << record() << log();
  EXPECT_TRUE(installed_is_v2());
  EXPECT_NE(record().find("args=again\n"), std::string::npos) << record();
}

TEST_F(Installer, HandsTheUserTheirOwnFileMaskBack) {
  // The program narrows its mask for its own files; the program started again must not inherit
  // that as the user's.
  mode_t before = umask(027);
  start_update("/P /R /UPDATE /ARGS again");
  // The mask belongs to the whole test process, so it is put back as soon as the started program
  // has inherited it.
  umask(before);
  ASSERT_TRUE(wait_for([&] { return record().find("version=2") != std::string::npos; })) << record() << log();
  std::string r = record();
  // The first version records umask=0027 as well, so only the text from the second version's line
  // on proves anything.
  std::string restarted = r.substr(r.find("version=2"));
  EXPECT_NE(restarted.find(" umask=0027 "), std::string::npos) << r;
}

TEST_F(Installer, WithoutRestartOnlyReplaces) {
  // Neither set has /R, and the second shows that /ARGS alone doesn't cause a restart. Each round
  // puts version 1 back and removes the log, as the first round's log would otherwise end the
  // second wait at once.
  for (const char* switches : {"/S /UPDATE", "/UPDATE /ARGS x"}) {
    fs::copy_file(LMF_FAKE_V1, program_, fs::copy_options::overwrite_existing);
    fs::remove(run_.string() + ".log");
    start_update(switches);
    ASSERT_TRUE(wait_for([&] { return log().find("installed version") != std::string::npos; })) << switches;
    EXPECT_TRUE(installed_is_v2());
    EXPECT_EQ(record().find("version=2"), std::string::npos) << record();
  }
}

TEST_F(Installer, RefusesToUpdateAnythingButTheProgram) {
  // Started by a shell, not by the program: nothing is replaced.
  std::string command = quoted(run_.string()) + " /S /R /UPDATE";
  // std::system returns a wait status, from which WEXITSTATUS takes the exit code: 1 for a refused
  // update, 2 below for an unknown switch.
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
  EXPECT_FALSE(installed_is_v2());
  EXPECT_NE(log().find("not started by the program"), std::string::npos) << log();
  command = quoted(run_.string()) + " /X";
  EXPECT_EQ(WEXITSTATUS(std::system((command + " 2>/dev/null").c_str())), 2);
}

TEST_F(Installer, InstallsForTheUserWithoutUpdate) {
  // Without /UPDATE no running program is needed, and the target folder comes from XDG_BIN_HOME.
  // Setting it keeps the test out of the user's real folder, and it is unset again so that later
  // tests don't inherit it.
  setenv("XDG_BIN_HOME", (dir_ / "bin").c_str(), 1);
  std::string command = quoted(run_.string()) + " /S";
  EXPECT_EQ(std::system(command.c_str()), 0);
  unsetenv("XDG_BIN_HOME");
  EXPECT_EQ(read_text(dir_ / "bin/lumenleaf"), v2_);
  EXPECT_EQ(fs::status(dir_ / "bin/lumenleaf").permissions(), fs::perms(0755));
}

// A failed start comes back to the caller with the system's reason, for a missing path, a bare
// name that the search path doesn't have, and a folder, which can't be executed.
TEST(LaunchInstaller, ReportsWhatKeptItFromStarting) {
  EXPECT_EQ(launch_installer({"/nonexistent/Lumenleaf_update_2.0.0.run", {"/UPDATE"}}).error(),
            "Failed to launch installer: No such file or directory");
  EXPECT_EQ(launch_installer({"lmf-no-such-program", {}}).error(), "Failed to launch installer: No such file or directory");
  EXPECT_EQ(launch_installer({"/etc", {}}).error(), "Failed to launch installer: Permission denied");
}

}  // namespace
}  // namespace lmf::updater
