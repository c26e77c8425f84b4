#include "platform/proxy_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace lmf::platform {
namespace {

using Env = std::map<std::string, std::string>;

IeProxyConfig from_env(const Env& env) {
  return proxy_config_from_environment([&](const char* name) -> const char* {
    auto found = env.find(name);
    return found == env.end() ? nullptr : found->second.c_str();
  });
}

DesktopProxySettings manual(std::string http_host, int http_port, std::string https_host = "", int https_port = 0) {
  DesktopProxySettings desktop;
  desktop.mode = "manual";
  desktop.http = {std::move(http_host), http_port};
  desktop.https = {std::move(https_host), https_port};
  desktop.ignore_hosts = {"localhost", "127.0.0.0/8"};
  return desktop;
}

TEST(DesktopProxySettings, MapsEachModeOntoTheSettingsRecord) {
  struct Case {
    const char* name;
    DesktopProxySettings desktop;
    std::optional<IeProxyConfig> expected;
  };
  DesktopProxySettings none;
  none.mode = "none";
  DesktopProxySettings pac;
  pac.mode = "auto";
  pac.autoconfig_url = "http://127.0.0.1:8000/proxy.pac";
  DesktopProxySettings discovery;
  discovery.mode = "auto";
  DesktopProxySettings authenticated = manual("proxy.lab", 3128);
  authenticated.use_authentication = true;
  authenticated.authentication_user = "alice";
  authenticated.authentication_password = "p@ss:w;rd";
  DesktopProxySettings auth_switched_off = authenticated;
  auth_switched_off.use_authentication = false;

  const Case cases[] = {
      {"none defers to the environment", none, std::nullopt},
      {"an unknown mode defers too", DesktopProxySettings{"bogus", {}, {}, {}, {}, false, {}, {}}, std::nullopt},
      {"auto with a script URL", pac, IeProxyConfig{"http://127.0.0.1:8000/proxy.pac", {}, {}, false}},
      {"auto without one is discovery", discovery, IeProxyConfig{{}, {}, {}, true}},
      {"manual http only", manual("proxy.lab", 3128),
       IeProxyConfig{{}, "http=http://proxy.lab:3128", "localhost;127.0.0.0/8", false}},
      {"manual http and https", manual("a", 1, "b", 2),
       IeProxyConfig{{}, "http=http://a:1;https=http://b:2", "localhost;127.0.0.0/8", false}},
      {"port 0 leaves the port out", manual("a", 0),
       IeProxyConfig{{}, "http=http://a", "localhost;127.0.0.0/8", false}},
      {"manual without hosts is an empty static proxy", manual("", 8080),
       IeProxyConfig{{}, "", "localhost;127.0.0.0/8", false}},
      {"credentials ride percent-encoded", authenticated,
       IeProxyConfig{{}, "http=http://alice:p%40ss%3Aw%3Brd@proxy.lab:3128", "localhost;127.0.0.0/8", false}},
      {"credentials need the switch", auth_switched_off,
       IeProxyConfig{{}, "http=http://proxy.lab:3128", "localhost;127.0.0.0/8", false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(proxy_config_from_desktop(c.desktop), c.expected) << c.name;
  }
}

TEST(EnvironmentProxySettings, MapsTheVariablesOntoAProxyList) {
  struct Case {
    const char* name;
    Env env;
    IeProxyConfig expected;
  };
  const Case cases[] = {
      {"nothing set", {}, {}},
      {"http_proxy", {{"http_proxy", "http://p:3128"}}, {{}, "http=http://p:3128", {}, false}},
      {"upper-case HTTP_PROXY is not honoured", {{"HTTP_PROXY", "http://p:3128"}}, {}},
      {"https either case", {{"HTTPS_PROXY", "q:8080"}}, {{}, "https=q:8080", {}, false}},
      {"lower case wins", {{"https_proxy", "a:1"}, {"HTTPS_PROXY", "b:2"}}, {{}, "https=a:1", {}, false}},
      {"all_proxy serves every scheme",
       {{"http_proxy", "a:1"}, {"all_proxy", "c:3"}},
       {{}, "http=a:1;c:3", {}, false}},
      {"empty values count as unset", {{"http_proxy", ""}, {"no_proxy", ""}}, {}},
      {"a bypass list alone", {{"no_proxy", "localhost,.lab"}}, {{}, {}, "localhost,.lab", false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(from_env(c.env), c.expected) << c.name;
  }
}

TEST(ShouldUseProxy, PresenceOfAnySettingDecides) {
  struct Case {
    const char* name;
    IeProxyConfig config;
    bool expected;
  };
  const Case cases[] = {
      {"nothing", {}, false},
      {"discovery only", {{}, {}, {}, true}, true},
      {"a bypass list alone", {{}, {}, "localhost", false}, false},
      {"an empty static proxy", {{}, "", {}, false}, true},
      {"an empty script URL", {"", {}, {}, false}, true},
      {"a static proxy", {{}, "p:1", {}, false}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(should_use_proxy(c.config), c.expected) << c.name;
}

}  // namespace
}  // namespace lmf::platform
