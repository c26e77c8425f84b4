/*
 * Exercises the cache file writer, its temporary names and the start-up sweep on a real folder.
 * Each fixture test gets a fresh folder from mkdtemp, removed with its contents afterwards. Bytes
 * go in through create, write and commit, and the outcome is judged by the sorted directory
 * listing, so a leftover temporary shows up as an extra entry.
 */
#include "network/downloads/cache_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace lmf::downloads {
namespace {

namespace fs = std::filesystem;

class CacheFiles : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lmf-cache-file-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Directory order is unspecified, so the names are sorted before they are compared. Hidden
  // files, folders and links are listed too.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // What a download killed mid-body leaves: its temporary file, never renamed.
  std::string leave_temporary(const std::string& name) const {
    std::string path = (folder_ / temporary_name(folder_, name)).string();
    // mkostemp replaces the six X characters inside path itself, so path names the real file
    // afterwards.
    int fd = mkostemp(path.data(), O_CLOEXEC);
    EXPECT_GE(fd, 0) << path;
    close(fd);
    return fs::path(path).filename();
  }

  fs::path folder_;
};

TEST_F(CacheFiles, ANameAsLongAsTheFolderTakesIsStillCached) {
  const std::string longest(255, 'b');
  // Two bytes of "é" across the place where the temporary name has to be cut.
  const std::string accented = std::string(246, 'a') + "\xC3\xA9" + ".pdf";
  for (const auto& name : {longest, accented}) {
    auto file = CacheFile::create(folder_ / name);
    ASSERT_TRUE(file) << file.error();
    ASSERT_TRUE(file->write(winhttp::ByteView(reinterpret_cast<const std::uint8_t*>("book"), 4)));
    ASSERT_TRUE(file->commit()) << name.size();
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{accented, longest}));

  std::string cut = temporary_name(folder_, accented);
  // The hidden name adds 8 bytes (a dot, then a dot and six characters), leaving 247 of 255 for
  // the name. Byte 247 is the first half of the accented character, so the cut falls back to 246.
  EXPECT_EQ(cut, "." + std::string(246, 'a') + ".XXXXXX") << "cut before the character, not inside it";
  EXPECT_EQ(temporary_name(folder_, "book.pdf"), ".book.pdf.XXXXXX");
}

TEST(CacheTemporary, IsTheHiddenNameWithTheSystemsSixCharacters) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {".book.pdf.Ab12Cd", true},
      {".x.abcdef", true},
      {"book.pdf", false},
      {".book.pdf", false},
      {"..abcdef", false},
      {".book.pdf.Ab12C", false},
      {".book.pdf.Ab-2Cd", false},
      {"book.pdf.Ab12Cd", false},
      {".book.pdf.Ab12Cd.part", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_cache_temporary(c.name), c.temporary) << c.name;
}

TEST_F(CacheFiles, TheStartUpSweepTakesOnlyWhatKilledDownloadsLeft) {
  for (const char* kept : {"book.pdf", ".hidden", ".book.pdf.Ab12C"}) std::ofstream(folder_ / kept) << "kept";
  fs::create_directory(folder_ / ".folder.abcdef");
  // The name matches the temporary pattern and the link leads to a regular file, so a sweep that
  // followed links would wrongly take it.
  fs::create_symlink(folder_ / "book.pdf", folder_ / ".link.abcdef");
  std::string left = leave_temporary("book.pdf");
  std::string long_left = leave_temporary(std::string(255, 'c'));
  ASSERT_NE(left, long_left);

  remove_abandoned_temporaries(folder_);
  EXPECT_EQ(entries(), (std::vector<std::string>{".book.pdf.Ab12C", ".folder.abcdef", ".hidden", ".link.abcdef", "book.pdf"}));

  remove_abandoned_temporaries(folder_ / "missing");  // no cache yet: nothing to do
}

}  // namespace
}  // namespace lmf::downloads
