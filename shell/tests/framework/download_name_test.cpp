/*
 * Checks how a suggested download name becomes a file on disk. clean_download_name reduces the
 * suggestion to one plain file name, numbered_download_name puts a counter before the last
 * extension, and reserve_download_file creates an empty file under the first free name. The naming
 * tests work on text alone; the reservation tests use a temporary folder made and removed around
 * each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/download_name.h"

namespace lmf {
namespace {

namespace fs = std::filesystem;

TEST(UserDownloadName, CleansASuggestedNameIntoOnePlainFileName) {
  struct Case {
    // std::string rather than const char*, since one suggestion holds a null byte and must keep
    // what follows it.
    std::string suggested, name;
  };
  // Separators are replaced before leading dots are dropped: "../../.bashrc" becomes
  // ".._.._.bashrc" and then "_.._.bashrc". Leading dots and spaces go together, as in " . .hidden
  // ", and a name with nothing left becomes "download".
  const Case cases[] = {
      {"backup.json", "backup.json"},
      {"assessment-backup-2024-05-01.json", "assessment-backup-2024-05-01.json"},
      {"../../.bashrc", "_.._.bashrc"},              // separators become "_", so the name stays in the folder
      {"notes/week 1\\day 2.txt", "notes_week 1_day 2.txt"},
      {"a..b.json", "a..b.json"},                    // two dots inside a name go nowhere
      {"..", "download"},
      {".", "download"},
      {"", "download"},
      {"line\nbreak\t.txt", "linebreak.txt"},        // control characters go
      {std::string("nul\0byte.pdf", 12), "nulbyte.pdf"},
      {"\x1b[31mred\x7f.txt", "[31mred.txt"},
      {".profile", "profile"},                       // a leading dot would hide the file
      {" . .hidden ", "hidden"},
      {"report.", "report."},
      {"Übersicht – Woche.pdf", "Übersicht – Woche.pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_download_name(c.suggested), c.name) << c.suggested;
}

TEST(UserDownloadName, KeepsTheExtensionWhenALongNameIsCut) {
  std::string long_stem(300, 'a');
  // The limit is 255 bytes: ".json" takes 5, which leaves 250 for the stem.
  EXPECT_EQ(clean_download_name(long_stem + ".json"), std::string(250, 'a') + ".json");
  // "é" is two bytes: the cut never splits one.
  std::string accents;
  // 130 letters make 260 bytes. With ".pdf" 251 would fit, but that is half a letter, so the cut
  // falls back to 250.
  for (int i = 0; i < 130; ++i) accents += "é";
  auto cut = clean_download_name(accents + ".pdf");
  EXPECT_EQ(cut, accents.substr(0, 250) + ".pdf");
  // The counter must fit as well, so the stem is cut again: 255 - 4 for ".pdf" - 5 for " (12)"
  // leaves 246 bytes, which is 123 whole letters.
  auto numbered = numbered_download_name(cut, 12);
  EXPECT_LE(numbered.size(), 255U);
  EXPECT_EQ(numbered, accents.substr(0, 246) + " (12).pdf");
}

TEST(UserDownloadName, NumbersATakenNameBeforeItsLastExtension) {
  struct Case {
    const char* name;
    unsigned n;
    const char* numbered;
  };
  // The number 0 leaves the name as it is. The split is at the last dot, so "a..b" parts into "a."
  // and ".b".
  const Case cases[] = {
      {"backup.json", 0, "backup.json"},
      {"backup.json", 1, "backup (1).json"},
      {"backup.json", 2, "backup (2).json"},
      {"archive.tar.gz", 1, "archive.tar (1).gz"},
      {"notes", 1, "notes (1)"},                     // no extension
      {"report.", 1, "report. (1)"},                 // a final dot opens none
      {"a..b", 3, "a. (3).b"},
  };
  for (const auto& c : cases) EXPECT_EQ(numbered_download_name(c.name, c.n), c.numbered) << c.name << " " << c.n;
}

class ReserveDownloadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/lmf-downloads-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root_;
};

TEST_F(ReserveDownloadFile, TakesTheFirstFreeNameAndLeavesTakenFilesAlone) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // name is asked for.
  std::ofstream(root_ / "backup.json") << "the first";
  auto second = reserve_download_file(root_, "backup.json");
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(*second, root_ / "backup (1).json");
  // The same request now gives (2), because the call before created its file and so holds (1),
  // though it is still empty.
  auto third = reserve_download_file(root_, "backup.json");
  ASSERT_TRUE(third) << third.error();
  EXPECT_EQ(*third, root_ / "backup (2).json");
  EXPECT_EQ(read(root_ / "backup.json"), "the first");
  EXPECT_EQ(fs::file_size(*second), 0U);

  auto plain = reserve_download_file(root_, "notes");
  auto plain_again = reserve_download_file(root_, "notes");
  ASSERT_TRUE(plain && plain_again);
  EXPECT_EQ(*plain_again, root_ / "notes (1)");
}

TEST_F(ReserveDownloadFile, NeverWritesThroughALinkAndCleansTheName) {
  // This folder has to exist: a write through either link would then succeed and create
  // target.json, which the last check would notice.
  fs::create_directories(root_ / "elsewhere");
  fs::create_symlink(root_ / "elsewhere/target.json", root_ / "book.json");  // dangling
  auto reserved = reserve_download_file(root_ / "Downloads", "../book.json");
  ASSERT_TRUE(reserved) << reserved.error();
  EXPECT_EQ(*reserved, root_ / "Downloads/_book.json");  // the folder made, the name kept inside it

  // The link points at nothing, so a test that follows links would call the name free. The link
  // itself must count as taken, which moves the file on to "book (1).json".
  fs::create_symlink(root_ / "elsewhere/target.json", root_ / "Downloads/book.json");
  auto beside = reserve_download_file(root_ / "Downloads", "book.json");
  ASSERT_TRUE(beside) << beside.error();
  EXPECT_EQ(*beside, root_ / "Downloads/book (1).json");
  EXPECT_FALSE(fs::exists(root_ / "elsewhere/target.json"));
}

TEST_F(ReserveDownloadFile, GivesTheFileTheUsersOrdinaryMode) {
  // umask belongs to the whole process, so it is set to a known value and put back before any
  // ASSERT can leave the test. An ordinary new file then gets 0666 & ~022 = 0644.
  mode_t before = umask(022);
  auto reserved = reserve_download_file(root_, "mode.txt");
  umask(before);
  ASSERT_TRUE(reserved) << reserved.error();
  struct stat info {};
  ASSERT_EQ(stat(reserved->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644U);
}

TEST_F(ReserveDownloadFile, ReportsAFolderItCannotMake) {
  std::ofstream(root_ / "Downloads") << "a file where the folder should be";
  auto reserved = reserve_download_file(root_ / "Downloads", "backup.json");
  ASSERT_FALSE(reserved);
  // rfind from position 0 matches only at the start, so this checks the prefix and leaves the
  // system's reason open.
  EXPECT_EQ(reserved.error().rfind("Failed to create directory: ", 0), 0U) << reserved.error();
}

}  // namespace
}  // namespace lmf
