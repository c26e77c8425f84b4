/*
 * Checks a table of compressed page files against the fixture folder on disk, which serves as the
 * reference for both keys and content. Lookup through find() is exact, while serve_page_file()
 * falls back to other keys before it gives up, so the two are tested apart. fixture_bytes()
 * supplies the expected bytes wherever a body is compared. A table with no files at all shows the
 * one path that ends in an error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/page_files.h"

namespace lmf::test {
const PageFiles& fixture_page_files();
}

namespace lmf {
namespace {

// The key starts with a slash, so it is appended to the folder as it stands. A file that cannot be
// opened reads as no bytes rather than as a failure.
std::vector<std::uint8_t> fixture_bytes(const std::string& key) {
  std::ifstream in(std::string(LMF_FIXTURE_PAGE_DIR) + key, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PageTable, FindsEveryFileByItsExactKeyAndNothingElse) {
  const auto& files = test::fixture_page_files();
  std::size_t found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(LMF_FIXTURE_PAGE_DIR)) {
    if (!entry.is_regular_file()) continue;
    // generic_string() writes forward slashes, so docs/index.html below the folder becomes the key
    // "/docs/index.html".
    auto key = "/" + std::filesystem::relative(entry.path(), LMF_FIXTURE_PAGE_DIR).generic_string();
    const auto* file = files.find(key);
    ASSERT_NE(file, nullptr) << key;
    EXPECT_EQ(file->key, key);
    auto plain = decompress_page_file(*file);
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(*plain, fixture_bytes(key)) << key;
    ++found;
  }
  // The loop shows that each file on disk is in the table; the equal count shows that the table
  // holds no further ones.
  EXPECT_EQ(found, files.file_count);
  // Near misses: no leading slash, other case, a cut extension, a bare folder, a trailing slash.
  for (const char* absent : {"", "index.html", "/INDEX.HTML", "/index.htm", "/assets/", "/about.html/"}) {
    EXPECT_EQ(files.find(absent), nullptr) << absent;
  }
}

TEST(PageTable, StoresFilesCompressed) {
  const auto* js = test::fixture_page_files().find("/assets/app-1a2b3c4d.js");
  ASSERT_NE(js, nullptr);
  EXPECT_NE(std::vector<std::uint8_t>(js->compressed.begin(), js->compressed.end()),
            fixture_bytes("/assets/app-1a2b3c4d.js"));
}

struct Fallback {
  const char* request;
  const char* served;
};

class PageFallback : public ::testing::TestWithParam<Fallback> {};

TEST_P(PageFallback, ServesThePathThenHtmlThenIndexThenTheEntryPage) {
  auto served = serve_page_file(test::fixture_page_files(), GetParam().request);
  ASSERT_TRUE(served) << served.error();
  EXPECT_EQ(served->key, GetParam().served);
  EXPECT_EQ(served->body, fixture_bytes(GetParam().served));
}

// "/docs" has no page of its own name and lands on the folder's index, whereas "/about" gains
// ".html". Unknown paths, even one that looks like a script, get the entry page. Test names use
// the index because gtest does not accept slashes in them.
INSTANTIATE_TEST_SUITE_P(Cases, PageFallback,
                         ::testing::Values(Fallback{"/index.html", "/index.html"},
                                           Fallback{"/about", "/about.html"},
                                           Fallback{"/about.html", "/about.html"},
                                           Fallback{"/docs", "/docs/index.html"},
                                           Fallback{"/docs/", "/docs/index.html"},
                                           Fallback{"/", "/index.html"},
                                           Fallback{"/read/c1/b1", "/index.html"},
                                           Fallback{"/assets/missing-00000000.js", "/index.html"},
                                           Fallback{"/empty.txt", "/empty.txt"}),
                         [](const auto& param_info) { return "path" + std::to_string(param_info.index); });

TEST(PageTable, ServesStandardContentTypes) {
  const auto& files = test::fixture_page_files();
  EXPECT_EQ(serve_page_file(files, "/assets/app-1a2b3c4d.js")->content_type, "text/javascript; charset=utf-8");
  // The type belongs to the file that is served, here the entry page, not to the requested path.
  EXPECT_EQ(serve_page_file(files, "/read/c1/b1")->content_type, "text/html; charset=utf-8");
  EXPECT_EQ(serve_page_file(files, "/fonts/face.woff2")->content_type, "font/woff2");
  EXPECT_EQ(serve_page_file(files, "/.well-known/assetlinks.json")->content_type, "application/json");
}

TEST(PageTable, WithoutAnEntryPageAMissingPathIsAnError) {
  PageFiles empty;
  auto served = serve_page_file(empty, "/x");
  ASSERT_FALSE(served);
  EXPECT_EQ(served.error(), "asset not found: /x");
}

}  // namespace
}  // namespace lmf
