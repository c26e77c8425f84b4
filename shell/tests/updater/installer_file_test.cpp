/*
 * Checks how the downloaded installer is put on disk before it is run. write_installer makes or
 * tightens the folder, refuses one that is a link or belongs to someone else, and leaves a single
 * executable file under the final name. Each test works in its own temporary folder and looks at
 * modes, contents and failure texts.
 */
#include "updater/installer_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "test_files.h"

namespace lmf::updater {
namespace {

namespace fs = std::filesystem;

using test::bytes_of;
using test::read_text;

// lstat looks at the path itself and not at what a link points to. The zeroed struct makes a
// missing path read as mode 0.
mode_t mode_of(const fs::path& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

class InstallerFile : public ::testing::Test {
 protected:
  test::TempDir temp_;
  // Refers into temp_, which therefore has to be declared first.
  const fs::path& dir_ = temp_.path();
};

TEST_F(InstallerFile, WritesAPrivateExecutableFile) {
  auto folder = dir_ / "cache/com.lumenleaf.nativeapp/updates";
  auto path = write_installer(folder, "Lumenleaf_update_6.2.0.run", bytes_of("#!/bin/sh\n"));
  ASSERT_TRUE(path.ok()) << path.error();
  EXPECT_EQ(*path, folder / "Lumenleaf_update_6.2.0.run");
  EXPECT_EQ(read_text(*path), "#!/bin/sh\n");
  EXPECT_EQ(mode_of(folder), 0700u);
  // The owner's execute bit is needed because the file itself is started as a program.
  EXPECT_EQ(mode_of(*path), 0700u);

  // Written again: replaced, and only the final name is left.
  ASSERT_TRUE(write_installer(folder, "Lumenleaf_update_6.2.0.run", bytes_of("second")).ok());
  EXPECT_EQ(read_text(*path), "second");
  // A temporary file left over from either write would make this count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(InstallerFile, MakesAnOpenFolderPrivate) {
  fs::create_directories(dir_ / "updates");
  // The mode is set in a separate step because the one given at creation is cut down by the
  // process's mask.
  fs::permissions(dir_ / "updates", fs::perms(0777));
  ASSERT_TRUE(write_installer(dir_ / "updates", "a.run", bytes_of("x")).ok());
  EXPECT_EQ(mode_of(dir_ / "updates"), 0700u);
}

TEST_F(InstallerFile, RefusesAFolderThatIsALink) {
  fs::create_directories(dir_ / "elsewhere");
  fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "updates");
  auto path = write_installer(dir_ / "updates", "a.run", bytes_of("x"));
  ASSERT_FALSE(path.ok());
  EXPECT_EQ(path.error(), "Failed to write installer: " + (dir_ / "updates").string() + " is not a folder");
  // An error alone wouldn't show that nothing had been written through the link before the
  // refusal.
  EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
}

TEST_F(InstallerFile, RefusesAnotherUsersFolder) {
  // Only root may give a folder to another user. The id 65534 just has to differ from root's 0.
  if (geteuid() != 0) GTEST_SKIP() << "needs to give a folder away";
  fs::create_directories(dir_ / "updates");
  ASSERT_EQ(chown((dir_ / "updates").c_str(), 65534, 65534), 0);
  EXPECT_EQ(write_installer(dir_ / "updates", "a.run", bytes_of("x")).error(),
            "Failed to write installer: " + (dir_ / "updates").string() + " belongs to another user");
}

TEST_F(InstallerFile, ReportsWhatTheSystemSays) {
  // A plain file in place of a parent folder makes the creation fail even for root. The wording
  // after the prefix is the system's, so only the prefix is checked.
  std::ofstream(dir_ / "file") << "x";
  auto path = write_installer(dir_ / "file/updates", "a.run", bytes_of("x"));
  ASSERT_FALSE(path.ok());
  EXPECT_TRUE(path.error().starts_with("Failed to write installer: ")) << path.error();
}

}  // namespace
}  // namespace lmf::updater
