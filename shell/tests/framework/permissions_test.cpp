/*
 * Checks the two layers that decide whether a page may call a command. glob_match() compares names
 * and paths with star patterns, and ResolvedAuthority uses grants with such patterns to admit a
 * call by window, webview and origin. An admitted call receives the allow and deny scopes that
 * apply to it; a refused one gets an error naming the command. sample() builds the one permission
 * set that both authority tests read.
 */
#include <gtest/gtest.h>

#include "framework/permissions.h"

namespace lmf {
namespace {

using nlohmann::json;

TEST(GlobMatch, FollowsTheStarRules) {
  struct Case {
    const char* pattern;
    const char* text;
    char separator;
    bool matches;
  };
  const Case cases[] = {
      {"main", "main", 0, true},
      {"main", "main2", 0, false},
      {"ma*", "main/x", 0, true},  // no separator: a single star crosses anything
      {"m?in", "main", 0, true},
      {"/a/*", "/a/b", '/', true},
      {"/a/*", "/a/b/c", '/', false},
      {"/a/**", "/a/b/c", '/', true},
      {"/a/**", "/a", '/', false},
      {"**/x*", "a/x/b/xy", '/', true},  // the double star has to grow past an earlier fit
      {"/a/?", "/a//", '/', false},
      {"http://**", "http://host:8080/p?q", '/', true},
      {"http://*:*", "http://host:8080", '/', true},
      {"http://**", "https://host/", '/', false},
      {"", "", 0, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glob_match(c.pattern, c.text, c.separator), c.matches) << c.pattern << " ~ " << c.text;
  }
}

ResolvedPermissions sample() {
  ResolvedPermissions set;
  // A grant lists window patterns, then webview patterns, then an optional number that selects an
  // entry of command_scopes. The same grant stands here twice on purpose, to show that its scope
  // is not handed out twice.
  set.allowed["plugin:http|fetch"] = {Grant{true, {"main"}, {"main"}, 1}, Grant{true, {"main"}, {"main"}, 1}};
  set.allowed["plugin:fs|read_file"] = {Grant{true, {"ma*"}, {"main"}, std::nullopt}};
  set.allowed["plugin:fs|remove"] = {Grant{true, {"*"}, {"*"}, std::nullopt}};
  // The grant above admits any window, so the refusal for "other" shows that a denial outweighs
  // it.
  set.denied["plugin:fs|remove"] = {Grant{true, {"other"}, {"*"}, std::nullopt}};
  // Each scope entry is a pair of lists, first what is allowed and then what is denied.
  set.command_scopes[1] = {{json{{"url", "https://**"}}}, {json{{"url", "https://bad/**"}}}};
  set.global_scopes["fs"] = {{json{{"path", "$APPDATA/**"}}}, {}};
  return set;
}

TEST(ResolvedAuthority, MatchesWindowWebViewAndOriginAndRefusesEverythingElse) {
  ResolvedAuthority authority(sample());
  struct Case {
    const char* key;
    CallOrigin origin;
    bool allowed;
  };
  const Case cases[] = {
      {"plugin:fs|read_file", {"main", "main", true}, true},
      {"plugin:fs|read_file", {"main", "main", false}, false},  // a remote origin
      {"plugin:fs|read_file", {"main", "other", true}, false},
      {"plugin:fs|read_file", {"map", "main", true}, true},     // window pattern "ma*"
      {"plugin:fs|write_file", {"main", "main", true}, false},  // no grant at all
      {"plugin:fs|remove", {"main", "main", true}, true},
      {"plugin:fs|remove", {"other", "main", true}, false},  // denied there
      {"plugin:window|set_size", {"main", "main", true}, false},
  };
  for (const auto& c : cases) {
    auto result = authority.check(c.key, c.origin);
    EXPECT_EQ(result.ok(), c.allowed) << c.key << " from " << c.origin.window << "/" << c.origin.webview;
    if (!c.allowed) {
      // The text is the same for a missing grant, a mismatch and a denial.
      EXPECT_EQ(result.error(), std::string("Command ") + c.key + " not allowed by ACL");
    }
  }
}

TEST(ResolvedAuthority, HandsTheGrantsScopesJoinedWithTheServicesGlobalScope) {
  ResolvedAuthority authority(sample());
  auto http = authority.check("plugin:http|fetch", {"main", "main", true});
  ASSERT_TRUE(http);
  // Two identical grants bring their scope once.
  EXPECT_EQ(http->allow, (std::vector<json>{json{{"url", "https://**"}}}));
  EXPECT_EQ(http->deny, (std::vector<json>{json{{"url", "https://bad/**"}}}));
  auto fs = authority.check("plugin:fs|read_file", {"main", "main", true});
  ASSERT_TRUE(fs);
  // This grant has no scope number, so its scope comes from the global entry for "fs" alone.
  EXPECT_EQ(fs->allow, (std::vector<json>{json{{"path", "$APPDATA/**"}}}));
}

}  // namespace
}  // namespace lmf
