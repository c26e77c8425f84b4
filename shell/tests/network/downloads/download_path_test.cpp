/*
 * Checks which download names are accepted, and how an accepted name becomes a path inside a
 * private cache folder. The name check is tested alone with a table. The path resolver is then run
 * under a per-process root, to show the permissions it creates, the order of its checks and the
 * text of its errors.
 */
#include "network/downloads/download_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace lmf::downloads {
namespace {

TEST(DownloadName, AcceptsOnlyOnePlainComponent) {
  struct Case {
    std::string name;
    std::optional<std::string_view> fault;
  };
  // A name with no usable last component gets no_component_text; one that has such a component
  // plus separators, a drive or a double dot gets traversal_text. "sub/.." fits both and expects
  // the first, which fixes the order of the checks. Backslashes and drive letters count here
  // although the tests run on POSIX.
  const Case cases[] = {
      {"book.pdf", std::nullopt},
      {"https___cdn_x_book.epub", std::nullopt},
      {"a.b.c", std::nullopt},
      {"", no_component_text},
      {".", no_component_text},
      {"..", no_component_text},
      {"sub/..", no_component_text},
      {"\\", no_component_text},
      {"/", no_component_text},
      {"C:", no_component_text},
      {"sub/book.pdf", traversal_text},
      {"sub\\book.pdf", traversal_text},
      {"\\book.pdf", traversal_text},
      {"/book.pdf", traversal_text},
      {"C:book.pdf", traversal_text},
      {"./book.pdf", traversal_text},
      {"book.pdf/", traversal_text},
      {"a..b.pdf", traversal_text},
      {"..book", traversal_text},
      {"\\\\server\\share\\book.pdf", traversal_text},
  };
  for (const auto& c : cases) {
    auto checked = check_download_name(c.name);
    if (!c.fault) {
      EXPECT_TRUE(checked.ok()) << c.name << ": " << checked.error();
    } else {
      ASSERT_FALSE(checked.ok()) << c.name;
      EXPECT_EQ(checked.error(), *c.fault) << c.name;
    }
  }
}

class CacheFolder : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("lmf-cache-" + std::to_string(getpid()));
    // A process id can be reused, so anything an earlier run left under the same name is cleared
    // first.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(CacheFolder, CreatesAPrivateFolderAndJoinsTheName) {
  auto app_data = root_ / "data" / "com.lumenleaf.nativeapp";
  auto path = resolve_download_path(app_data, "book.pdf");
  ASSERT_TRUE(path.ok()) << path.error();
  EXPECT_EQ(*path, app_data / "lumenleaf" / "book.pdf");
  struct stat info {};
  ASSERT_EQ(stat(app_data.c_str(), &info), 0);
  // The mask drops the file type bits. Owner-only access is required of the application folder as
  // well as the cache folder below it.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((app_data / "lumenleaf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Again, with the folder present.
  EXPECT_TRUE(resolve_download_path(app_data, "other.pdf").ok());
}

TEST_F(CacheFolder, ReportsTheNameBeforeTheFolder) {
  auto app_data = root_ / "app";
  std::filesystem::create_directories(app_data);
  std::ofstream(app_data / "lumenleaf") << "a file where the folder should be";
  // Name and folder are both bad here, and the name's error must win.
  EXPECT_EQ(resolve_download_path(app_data, "a/b").error(), traversal_text);
  auto blocked = resolve_download_path(app_data, "book.pdf");
  ASSERT_FALSE(blocked.ok());
  EXPECT_TRUE(blocked.error().starts_with("Failed to create directory: ")) << blocked.error();
  EXPECT_EQ(blocked.error(), "Failed to create directory: File exists (os error 17)");

  auto fresh = root_ / "fresh";
  EXPECT_EQ(resolve_download_path(fresh, "..").error(), no_component_text);
  // A refused name must not leave a newly made folder behind.
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_EQ(prepare_cache_folder("").error(), "Failed to get app data directory: app_data_dir() returned None");
}

}  // namespace
}  // namespace lmf::downloads
