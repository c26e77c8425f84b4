#include "platform/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace lmf::platform {
namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class PrivateFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lmf-private-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PrivateFolder, CreatesItOrTightensItAndGivesTheFolderItChecked) {
  auto fresh = dir_ / "data/com.lumenleaf.nativeapp";
  auto opened = open_private_folder(fresh);
  ASSERT_TRUE(opened) << opened.error();
  struct stat by_fd {}, by_name {};
  fstat(*opened, &by_fd);
  stat(fresh.c_str(), &by_name);
  close(*opened);
  EXPECT_EQ(by_fd.st_ino, by_name.st_ino);
  EXPECT_EQ(mode_of(fresh), 0700u);

  fs::create_directory(dir_ / "open");
  fs::permissions(dir_ / "open", fs::perms(0755));
  ASSERT_TRUE(make_private_folder(dir_ / "open"));
  EXPECT_EQ(mode_of(dir_ / "open"), 0700u);
}

TEST_F(PrivateFolder, RefusesALinkAFileAndAnotherUsersFolder) {
  fs::create_directory(dir_ / "elsewhere");
  fs::permissions(dir_ / "elsewhere", fs::perms(0755));
  fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "link");
  std::ofstream(dir_ / "file") << "x";
  EXPECT_EQ(make_private_folder(dir_ / "link").error(), (dir_ / "link").string() + " is not a folder");
  EXPECT_EQ(make_private_folder(dir_ / "file").error(), (dir_ / "file").string() + " is not a folder");
  EXPECT_EQ(mode_of(dir_ / "elsewhere"), 0755u) << "the link's target is left alone";

  if (geteuid() != 0) GTEST_SKIP() << "needs to give a folder away";
  fs::create_directory(dir_ / "theirs");
  fs::permissions(dir_ / "theirs", fs::perms(0777));
  ASSERT_EQ(chown((dir_ / "theirs").c_str(), 65534, 65534), 0);
  EXPECT_EQ(make_private_folder(dir_ / "theirs").error(), (dir_ / "theirs").string() + " belongs to another user");
  EXPECT_EQ(mode_of(dir_ / "theirs"), 0777u);
}

}  // namespace
}  // namespace lmf::platform
