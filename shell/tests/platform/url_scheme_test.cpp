/*
 * Checks how a URL scheme is registered with the Linux desktop. The DesktopEntry tests call
 * desktop_entry_text alone and touch no disk, while the fixture tests run register_url_scheme
 * against a throwaway home and read back the entry and mimeapps.list. The fixture steers the code
 * through XDG_DATA_HOME and XDG_CONFIG_HOME, so both have to be set before a registration runs.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_mask.h"
#include "platform/url_scheme.h"

namespace lmf::platform {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string instead of an exception, so a missing file
// shows up as a failed comparison in the caller.
std::string read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The default path holds no reserved characters, which is why the plain test expects its Exec
// value without quotes.
SchemeRegistration lumenleaf(fs::path program = "/opt/Lumenleaf/lumenleaf") {
  return {"com.lumenleaf.nativeapp", "Lumenleaf", "lumenleaf", std::move(program)};
}

TEST(DesktopEntry, StartsTheProgramWithTheLinkAndClaimsTheScheme) {
  auto text = desktop_entry_text(lumenleaf());
  ASSERT_TRUE(text);
  EXPECT_EQ(*text,
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Lumenleaf\n"
            "Comment=URL:com.lumenleaf.nativeapp protocol\n"
            "Exec=/opt/Lumenleaf/lumenleaf %u\n"
            "Terminal=false\n"
            "NoDisplay=true\n"
            "MimeType=x-scheme-handler/lumenleaf;\n");
}

TEST(DesktopEntry, QuotesAProgramPathWithReservedCharactersSoItStaysOneWord) {
  struct Case {
    const char* program;
    const char* exec;
  };
  // Two layers of escaping add up here. Quoting puts one backslash before a dollar sign, backtick,
  // double quote or backslash, and the entry's string format then doubles each backslash: $HOME
  // becomes \\$HOME, and a single backslash ends up as four. A percent sign is doubled, since %u
  // is a field code, but needs no quotes by itself.
  const Case cases[] = {
      {"/home/a b/lumenleaf", R"(Exec="/home/a b/lumenleaf" %u)"},
      {"/x/100%/lumenleaf", R"(Exec=/x/100%%/lumenleaf %u)"},
      {"/x/it's/lumenleaf", R"(Exec="/x/it's/lumenleaf" %u)"},
      {"/x/$HOME/`id`/lumenleaf", R"(Exec="/x/\\$HOME/\\`id\\`/lumenleaf" %u)"},
      {R"(/x/"q"/l)", R"(Exec="/x/\\"q\\"/l" %u)"},
      {R"(/x/back\slash)", R"(Exec="/x/back\\\\slash" %u)"},
  };
  for (const auto& c : cases) {
    auto text = desktop_entry_text(lumenleaf(c.program));
    ASSERT_TRUE(text) << c.program;
    // The newlines on both sides make this match a whole line, so extra text before or after the
    // expected Exec fails.
    EXPECT_NE(text->find(std::string("\n") + c.exec + "\n"), std::string::npos) << *text;
  }
  // A line break would end the Exec line early and let the rest of the path be read as a line of
  // its own, so no text is made at all.
  EXPECT_FALSE(desktop_entry_text(lumenleaf("/x/new\nline")));
  auto bad_scheme = lumenleaf();
  bad_scheme.scheme = "lumen leaf";
  EXPECT_FALSE(desktop_entry_text(bad_scheme));
}

class SchemeRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/lmf-scheme-XXXXXX";
    home_ = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
  }
  // The two variables go on naming the removed folder until the next SetUp sets them again.
  void TearDown() override { fs::remove_all(home_); }
  fs::path home_;
};

TEST_F(SchemeRegistrationTest, WritesTheEntryAndTheDefaultKeepingOtherHandlers) {
  fs::create_directories(home_ / "config");
  // The list starts with another program's claim on the same scheme, among lines that must
  // survive. The stream is a temporary, closed at the end of the statement, so the text is on disk
  // before the registration reads it.
  std::ofstream(home_ / "config/mimeapps.list") << "# mine\n[Default Applications]\n"
                                                   "x-scheme-handler/lumenleaf=someone-else.desktop\n"
                                                   "text/html=browser.desktop\n\n[Added Associations]\n"
                                                   "image/png=viewer.desktop;\n";
  ASSERT_TRUE(register_url_scheme(lumenleaf()));
  auto entry = home_ / "data/applications/com.lumenleaf.nativeapp.url-lumenleaf.desktop";
  EXPECT_EQ(read(entry), *desktop_entry_text(lumenleaf()));
  auto list = read(home_ / "config/mimeapps.list");
  EXPECT_NE(list.find("x-scheme-handler/lumenleaf=com.lumenleaf.nativeapp.url-lumenleaf.desktop"),
            std::string::npos);
  // Finding the new line isn't enough: the old claim left beside it would give the scheme two
  // defaults.
  EXPECT_EQ(list.find("someone-else"), std::string::npos);
  for (const char* kept : {"# mine", "text/html=browser.desktop", "image/png=viewer.desktop;"}) {
    EXPECT_NE(list.find(kept), std::string::npos) << kept;
  }

  // Again with the program moved: both are rewritten.
  ASSERT_TRUE(register_url_scheme(lumenleaf("/elsewhere/lumenleaf")));
  EXPECT_NE(read(entry).find("Exec=/elsewhere/lumenleaf %u"), std::string::npos);
}

// The program keeps the files it makes for itself private; these two are the desktop's.
TEST_F(SchemeRegistrationTest, TheDesktopsFilesKeepTheUsersOwnMode) {
  // A missing file gives 0, which can't match the expected 644.
  auto mode = [](const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };
  // The block runs in a child process, so the changed mask doesn't reach the other tests, and its
  // findings come back through stderr. The mask is set to 022 before it is narrowed, which makes
  // 022 the user's own: 0666 without those bits is 0644.
  EXPECT_EXIT(
      {
        umask(022);
        keep_new_files_private();
        bool registered = register_url_scheme(lumenleaf()).ok();
        std::fprintf(stderr, "registered=%d entry=%o list=%o\n", registered,
                     mode(home_ / "data/applications/com.lumenleaf.nativeapp.url-lumenleaf.desktop"),
                     mode(home_ / "config/mimeapps.list"));
        std::exit(0);
      },
      testing::ExitedWithCode(0), "registered=1 entry=644 list=644\n");
}

TEST_F(SchemeRegistrationTest, AWriteThatFailsIsTheResult) {
  std::ofstream(home_ / "file") << "x";
  // A plain file stands where the config folder should be, so nothing can be created below it.
  // Unlike removed permissions, this stops root as well.
  setenv("XDG_CONFIG_HOME", (home_ / "file").c_str(), 1);
  auto result = register_url_scheme(lumenleaf());
  ASSERT_FALSE(result);
  // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
  // reason after it open.
  EXPECT_EQ(result.error().rfind("failed to register the URL scheme lumenleaf: ", 0), 0u) << result.error();
}

}  // namespace
}  // namespace lmf::platform
