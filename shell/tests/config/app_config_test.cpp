/*
 * Pins the built-in configuration to exact values, so a deliberate change of a setting has to be
 * repeated here. The first test takes the whole context from context_thread_body and walks through
 * identity, window, security, plugins and page files. The second calls desktop_schemes directly
 * with both values of its flag.
 */
#include <gtest/gtest.h>

#include "app_config.h"
#include "lib/start_up.h"

namespace lmf {
namespace {

TEST(BuiltInConfiguration, HoldsTheProgramsIdentityWindowAndServiceSettings) {
  Context context = context_thread_body();
  const Config& c = context.config;
  EXPECT_EQ(c.product_name, "Lumenleaf");
  EXPECT_EQ(c.version, "6.1.14");
  EXPECT_EQ(c.identifier, "com.lumenleaf.nativeapp");
  // The version is held by both the configuration and the package, and the two must agree.
  EXPECT_EQ(context.package.version, "6.1.14");
  EXPECT_EQ(context.package.crate_name, "app");

  // Asserted, not just expected, because the next line indexes the first window.
  ASSERT_EQ(c.windows.size(), 1u);
  const WindowConfig& w = c.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "Lumenleaf");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.width, 800);
  EXPECT_EQ(w.height, 600);
  EXPECT_TRUE(w.use_https_scheme);
  EXPECT_TRUE(w.create && w.resizable && w.decorations && w.visible && w.focus && w.closable);
  EXPECT_FALSE(w.incognito || w.fullscreen || w.maximized || w.always_on_top || w.center);

  EXPECT_EQ(c.security.content_security_policy, "script-src 'self'");
  EXPECT_TRUE(c.security.asset_protocol.enabled);
  EXPECT_EQ(c.security.asset_protocol.allow, (std::vector<std::string>{"$APPDATA/lumenleaf/**"}));

  const auto& updater = c.plugins.at("updater");
  ASSERT_EQ(updater.at("endpoints").size(), 1u);
  auto feed = updater.at("endpoints")[0].get<std::string>();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(feed.rfind("https://", 0), 0u);
  // The double-braced parts must still be unfilled here; the update check fills the template for
  // each request.
  EXPECT_NE(feed.find("/api/lmf/v14/desktopUpdate?brand=lumenleaf&target={{target}}-{{arch}}"
                      "&currentVersion={{current_version}}"),
            std::string::npos);
  // Checks the length alone; 152 is a multiple of 4, as padded base64 has to be.
  EXPECT_EQ(updater.at("pubkey").get<std::string>().size(), 152u);
  EXPECT_EQ(updater.at("windows").at("installMode"), "passive");
  EXPECT_EQ(c.plugins.at("deep-link").at("desktop").at("schemes"),
            nlohmann::ordered_json::array({"lumenleaf", "com.lumenleaf.nativeapp"}));
  EXPECT_EQ(c.plugins.begin().key(), "deep-link");

  ASSERT_NE(context.page_files, nullptr);
  EXPECT_NE(context.page_files->find("/index.html"), nullptr);
}

TEST(AppConfig, CoBrandedBuildRegistersItsSignInCallbackScheme) {
  EXPECT_EQ(lmf::config::desktop_schemes(false), (std::vector<std::string>{"lumenleaf", "com.lumenleaf.nativeapp"}));
  // The co-branded build adds its scheme at the end and keeps the two ordinary ones in their
  // order.
  EXPECT_EQ(lmf::config::desktop_schemes(true),
            (std::vector<std::string>{"lumenleaf", "com.lumenleaf.nativeapp", "com.nuxe.ebooks"}));
}

}  // namespace
}  // namespace lmf
