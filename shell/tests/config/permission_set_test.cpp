/*
 * Checks what the resolved permissions let the main window do, from three sides: the size and
 * shape of the whole set, sample commands that must pass or be refused, and the scopes that come
 * with a grant. Each test builds its own context, so they can run in any order. The counts are
 * exact, so adding or removing a permission means adjusting them.
 */
#include <gtest/gtest.h>

#include "app_config.h"
#include "lib/start_up.h"

namespace lmf {
namespace {

// The last member marks a local caller; the remote case below differs from this one only there.
const CallOrigin kMain{"main", "main", true};

TEST(MainWindowPermissions, GrantsTheResolvedSetOfTheMainWindow) {
  Context context = context_thread_body();
  ASSERT_TRUE(context.permissions);
  // Casting to a reference throws when the object has another type, so the test fails instead of
  // reading a wrong object.
  const auto& set = dynamic_cast<const ResolvedAuthority&>(*context.permissions).set();
  EXPECT_EQ(set.allowed.size(), 138u);
  EXPECT_TRUE(set.denied.empty());
  EXPECT_EQ(set.command_scopes.size(), 6u);
  EXPECT_EQ(set.global_scopes.size(), 1u);
  for (const auto& [key, grants] : set.allowed) {
    for (const auto& grant : grants) {
      EXPECT_TRUE(grant.local_only) << key;
      EXPECT_EQ(grant.windows, std::vector<std::string>{"main"}) << key;
      EXPECT_EQ(grant.webviews, std::vector<std::string>{"main"}) << key;
    }
  }
}

TEST(MainWindowPermissions, LetsThePageReachItsServicesAndNothingThatChangesTheWindow) {
  Context context = context_thread_body();
  const auto& acl = *context.permissions;
  for (const char* key : {"plugin:sql|execute", "plugin:sql|select", "plugin:fs|read_file", "plugin:fs|remove",
                          "plugin:path|resolve_directory", "plugin:opener|open_url", "plugin:os|platform",
                          "plugin:window|title", "plugin:app|version", "plugin:deep-link|get_current"}) {
    EXPECT_TRUE(acl.check(key, kMain)) << key;
  }
  for (const char* key : {"plugin:window|set_size", "plugin:window|close", "plugin:window|set_title",
                          "plugin:webview|create_webview", "plugin:image|new", "plugin:shell|execute",
                          "plugin:fs|scope-app"}) {
    // A refusal is a failure with a fixed text that names the command, and that text is pinned as
    // well.
    auto refused = acl.check(key, kMain);
    ASSERT_FALSE(refused) << key;
    EXPECT_EQ(refused.error(), std::string("Command ") + key + " not allowed by ACL");
  }
  // plugin:sql|select passed for kMain above, so these two refusals come from the origin and the
  // labels, not from the command.
  EXPECT_FALSE(acl.check("plugin:sql|select", {"main", "main", false})) << "never from a remote origin";
  EXPECT_FALSE(acl.check("plugin:sql|select", {"other", "other", true}));
}

TEST(MainWindowPermissions, GivesTheHttpOpenerAndFileSystemTheirScopes) {
  Context context = context_thread_body();
  const auto& acl = *context.permissions;
  auto fetch = acl.check("plugin:http|fetch_read_body", kMain);
  ASSERT_TRUE(fetch);
  // The size is asserted before indexing, and the index also pins the position of the entry in the
  // list.
  ASSERT_EQ(fetch->allow.size(), 4u);
  EXPECT_EQ(fetch->allow[0].at("url"), "http://**");
  auto opener = acl.check("plugin:opener|open_url", kMain);
  ASSERT_TRUE(opener);
  ASSERT_EQ(opener->allow.size(), 4u);
  EXPECT_EQ(opener->allow[2].at("app"), "inAppBrowser");
  auto fs = acl.check("plugin:fs|stat", kMain);
  ASSERT_TRUE(fs);
  ASSERT_EQ(fs->allow.size(), 3u);
  EXPECT_EQ(fs->allow[2].at("path"), "$APPDATA");
  // A command can be granted without scopes; the check then succeeds with an empty list.
  EXPECT_TRUE(acl.check("plugin:sql|load", kMain)->allow.empty());
}

}  // namespace
}  // namespace lmf
