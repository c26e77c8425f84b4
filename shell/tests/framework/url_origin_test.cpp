/*
 * Pins down two functions over address text: url_origin reduces an address to scheme, host and
 * port, or to nothing when it has no such origin, and blob_of_origin tells whether a blob address
 * was made by a given origin. Origins are compared whole, so a host that merely starts with the
 * same letters does not match.
 */
#include <gtest/gtest.h>

#include "framework/url_origin.h"

namespace lmf {
namespace {

TEST(UrlOrigin, ReadsTheOriginAnAddressBelongsTo) {
  struct Case {
    const char* url;
    const char* origin;
  };
  const Case cases[] = {
      {"lmf://localhost/index.html", "lmf://localhost"},
      {"lmf://localhost", "lmf://localhost"},
      {"LMF://LocalHost/x?y#z", "lmf://localhost"},
      {"lmf://localhost?q", "lmf://localhost"},
      {"lmf://localhost#top", "lmf://localhost"},
      {"lmf://localhost.example.org/", "lmf://localhost.example.org"},  // a longer host is another origin
      {"lmf://localhost:8080/", "lmf://localhost:8080"},
      {"lmf://localhost@example.org/", "lmf://example.org"},           // user information is no host
      {"https://user:pw@example.org:8443/a", "https://example.org:8443"},
      {"http://127.0.0.1:4300/test/file/1", "http://127.0.0.1:4300"},
      {"blob:lmf://localhost/2f0c-11", "lmf://localhost"},
      {"blob:https://example.org/2f0c-11", "https://example.org"},
      {"blob:blob:lmf://localhost/x", ""},
      {"blob:null/2f0c-11", ""},
      {"data:text/plain,lmf://localhost/", ""},
      {"about:blank", ""},
      {"mailto:a@example.org", ""},
      {"javascript:alert(1)", ""},
      {"lmf:///index.html", ""},
      {"lmf:localhost/index.html", ""},
      {"://localhost/", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(url_origin(c.url), c.origin) << c.url;
}

TEST(UrlOrigin, TellsABlobOfThePageFromOthers) {
  EXPECT_TRUE(blob_of_origin("blob:lmf://localhost/2f0c-11", "lmf://localhost"));
  EXPECT_TRUE(blob_of_origin("BLOB:lmf://localhost/2f0c-11", "lmf://localhost"));
  // The page's own origin is not enough: without the blob scheme the answer is false.
  EXPECT_FALSE(blob_of_origin("lmf://localhost/backup.json", "lmf://localhost"));
  EXPECT_FALSE(blob_of_origin("blob:http://127.0.0.1:4300/2f0c-11", "lmf://localhost"));
  EXPECT_FALSE(blob_of_origin("blob:lmf://localhost.example.org/2f0c-11", "lmf://localhost"));
  EXPECT_FALSE(blob_of_origin("data:application/json,{}", "lmf://localhost"));
  EXPECT_FALSE(blob_of_origin("blob:null/2f0c-11", ""));
}

}  // namespace
}  // namespace lmf
