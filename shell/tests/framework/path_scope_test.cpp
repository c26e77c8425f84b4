#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "framework/path_scope.h"

namespace lmf {
namespace {

namespace fs = std::filesystem;

class PathScope : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lmf-scope-XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directories(root_ / "data/lumenleaf");
    fs::create_directories(root_ / "outside");
    std::ofstream(root_ / "outside/secret") << "x";
    std::ofstream(root_ / "data/lumenleaf/book.pdf") << "x";
    fs::create_symlink(root_ / "outside", root_ / "data/link-out");
    fs::create_symlink(root_ / "outside/secret", root_ / "data/lumenleaf/secret.pdf");
    // The data folder itself reached through a link (a home on another disk): still inside.
    fs::create_symlink(root_ / "data", root_ / "data-alias");
    variables_ = {root_ / "data-alias", root_ / "data-alias"};
    scope_ = path_scope({"$APPDATA/**", "$APPLOCALDATA/**", "$APPDATA"}, {});
  }
  void TearDown() override { fs::remove_all(root_); }

  bool admits(const std::string& path) const { return scoped_path(scope_, variables_, path).ok(); }

  fs::path root_;
  PathVariables variables_;
  ScopeLists scope_;
};

TEST_F(PathScope, AdmitsTheDataFolderAndWhatIsUnderItAfterCanonicalisation) {
  const std::string data = root_ / "data";
  struct Case {
    std::string path;
    bool admitted;
  };
  const Case cases[] = {
      {data, true},                                    // the folder itself, e.g. to list it
      {data + "/lumenleaf/book.pdf", true},
      {data + "/lumenleaf/not-yet-written.pdf", true},  // a file about to be created
      {data + "/./lumenleaf//book.pdf", true},
      {(root_ / "data-alias/lumenleaf/book.pdf").string(), true},
      {data + "/lumenleaf/../lumenleaf/book.pdf", true},
      {data + "/../outside/secret", false},            // ".." out of the folder
      {data + "/lumenleaf/../../outside/secret", false},
      {data + "/link-out/secret", false},              // a link that leads out
      {data + "/link-out/../lumenleaf/book.pdf", false},  // ".." taken after the link, not before
      {data + "/lumenleaf/secret.pdf", false},         // a file link that leads out
      {data + "/a%2F..%2F..%2Foutside", true},         // an encoded separator is part of a name here
      {data + "2/x", false},                           // a sibling sharing the prefix
      {(root_ / "outside/secret").string(), false},
      {"lumenleaf/book.pdf", false},                   // relative paths are never admitted
      {data + std::string("/x\0y", 4), false},
      {"/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(admits(c.path), c.admitted) << c.path;
}

TEST_F(PathScope, ARefusalQuotesALongPathByItsFirstBytes) {
  const std::string long_path = (root_ / "outside/").string() + std::string(200u << 20, 'p');
  auto refused = scoped_path(scope_, variables_, long_path);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "forbidden path: " + long_path.substr(0, 160) + "… (" + std::to_string(long_path.size()) + " bytes)");
}

TEST_F(PathScope, ADenyEntryWinsAndTheRefusalNamesThePath) {
  scope_.deny.push_back({{"path", "$APPDATA/lumenleaf/**"}});
  auto refused = scoped_path(scope_, variables_, (root_ / "data/lumenleaf/book.pdf").string());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "forbidden path: " + (root_ / "data/lumenleaf/book.pdf").string());
  auto admitted = scoped_path(scope_, variables_, (root_ / "data-alias/other").string());
  ASSERT_TRUE(admitted);
  EXPECT_EQ(*admitted, root_ / "data/other") << "handed over in canonical form";
}

}  // namespace
}  // namespace lmf
