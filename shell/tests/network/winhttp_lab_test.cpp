// The platform HTTP client against real peers: the origin directly, and squid proxies that demand
// Basic, Digest, NTLM and Negotiate (with the Kerberos ticket of the lab's signed-in user).
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include <nlohmann/json.hpp>

#include "lab/lab.h"
#include "network/base64.h"
#include "network/winhttp/client_environment.h"
#include "network/winhttp/http_fetch.h"
#include "recording_sink.h"

namespace lmf::winhttp {
namespace {

using lab::lab;
using platform::IeProxyConfig;

ClientEnvironment environment_with(IeProxyConfig config) {
  ClientEnvironment environment;
  environment.proxy_settings = [config] { return Result<IeProxyConfig>(config); };
  environment.proxy_lookup = platform::libproxy_lookup(LMF_PROXY_LOOKUP_HELPER);
  environment.ca_file = lab().ca_file;
  return environment;
}

const ClientEnvironment& direct() {
  static const ClientEnvironment environment = environment_with({});
  return environment;
}

IeProxyConfig through(const std::string& list) {
  IeProxyConfig config;
  config.proxy = list;
  return config;
}

std::string proxy(std::uint16_t port, const std::string& userinfo = "") {
  return "http://" + userinfo + "localhost:" + std::to_string(port);
}

std::string credentials(const std::string& password) { return lab().user + ":" + password + "@"; }

std::optional<std::string> header(const HeaderList& headers, std::string_view name) {
  for (const auto& [n, v] : headers) {
    if (n == name) return v;
  }
  return std::nullopt;
}

// What the origin's /test/echo saw.
nlohmann::json echoed(const RecordingSink& sink) { return nlohmann::json::parse(sink.text()); }
std::optional<std::string> echoed_header(const nlohmann::json& echo, std::string_view name) {
  for (const auto& pair : echo["headers"]) {
    if (pair[0].get<std::string>() == name) return pair[1].get<std::string>();
  }
  return std::nullopt;
}

TEST(WinHttpDirect, SendsTheRequestAsGivenAndReturnsTheResponse) {
  RecordingSink sink;
  const std::string body = "{\"a\":1}";
  std::vector<std::uint8_t> bytes(body.begin(), body.end());
  auto head = winhttp_request(direct(), lab().origin_url("/test/echo?q=1"), "PATCH",
                              {{"X-One", "1"}, {"X-Empty", ""}, {"x-one", "2"}}, ByteView(bytes), sink);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(header(head->headers, "Content-Type"), "application/json");
  EXPECT_EQ(sink.starts, 1);
  EXPECT_EQ(sink.length, sink.body.size());

  auto echo = echoed(sink);
  EXPECT_EQ(echo["method"], "PATCH");
  EXPECT_EQ(echo["path"], "/test/echo?q=1");
  EXPECT_EQ(echo["body_b64"], network::base64_encode(bytes));
  EXPECT_EQ(echoed_header(echo, "User-Agent"), "Lumenleaf/1.0 (LMF; WinHTTP)");
  EXPECT_EQ(echoed_header(echo, "X-One"), "2");
  EXPECT_EQ(echoed_header(echo, "X-Empty"), "");
  // Only the caller's headers: none of curl's defaults.
  EXPECT_EQ(echoed_header(echo, "Accept"), std::nullopt);
  EXPECT_EQ(echoed_header(echo, "Content-Type"), std::nullopt);
  EXPECT_EQ(echoed_header(echo, "X-Forwarded-For"), std::nullopt);
}

TEST(WinHttpDirect, FetchRecordsCarryStatusHeadersAndBase64Bodies) {
  struct Case {
    HttpRequest request;
    std::uint16_t status;
    std::string body;
  };
  const Case cases[] = {
      {{lab().origin_url("/test/status/500"), "GET", {}, std::nullopt}, 500, "status 500"},
      {{lab().origin_url("/test/status/404"), "GET", {}, std::nullopt}, 404, "status 404"},
      {{lab().origin_url("/test/status/204"), "GET", {}, std::nullopt}, 204, ""},
      {{lab().origin_url("/test/cookies"), "GET", {}, std::nullopt}, 200, "ok"},
  };
  for (const auto& c : cases) {
    auto response = winhttp_fetch(direct(), c.request);
    ASSERT_TRUE(response.ok()) << response.error();
    EXPECT_EQ(response->status, c.status) << c.request.url;
    auto body = network::base64_decode(response->body_b64);
    EXPECT_EQ(std::string(body->begin(), body->end()), c.body) << c.request.url;
  }
  auto cookies = winhttp_fetch(direct(), {lab().origin_url("/test/cookies"), "GET", {}, std::nullopt});
  HeaderList set_cookies;
  for (const auto& pair : cookies->headers) {
    if (pair.first == "Set-Cookie") set_cookies.push_back(pair);
  }
  EXPECT_EQ(set_cookies, (HeaderList{{"Set-Cookie", "a=1; Path=/"}, {"Set-Cookie", "b=2; Path=/"}}));

  // An empty body goes with length 0; none goes without.
  auto empty = winhttp_fetch(direct(), {lab().origin_url("/test/echo"), "PUT", {}, ""});
  auto none = winhttp_fetch(direct(), {lab().origin_url("/test/echo"), "PUT", {}, std::nullopt});
  auto length_of = [](const HttpResponse& response) {
    auto body = network::base64_decode(response.body_b64);
    auto echo = nlohmann::json::parse(std::string(body->begin(), body->end()));
    return echoed_header(echo, "Content-Length");
  };
  EXPECT_EQ(length_of(*empty), "0");
  EXPECT_EQ(length_of(*none), std::nullopt);
}

TEST(WinHttpDirect, RefusesBadInputBeforeAnyConnection) {
  RecordingSink sink;
  EXPECT_EQ(winhttp_fetch(direct(), {lab().origin_url("/test/echo"), "POST", {}, "QQ"}).error(),
            "Invalid base64: Invalid padding");
  EXPECT_EQ(winhttp_request(direct(), lab().origin_url("/test/echo"), "GET", {{"X-A", "1\r\nX-B: 2"}}, std::nullopt, sink)
                .error(),
            "Invalid request header: name or value contains CR, LF or NUL");
  EXPECT_EQ(winhttp_request(direct(), lab().origin_url("/test/echo"), "GET /x HTTP/1.1\r\nX:", {}, std::nullopt, sink)
                .error(),
            "Invalid request method: contains CR, LF or NUL");
  EXPECT_EQ(winhttp_request(direct(), "ftp://127.0.0.1/x", "GET", {}, std::nullopt, sink).error(),
            "Unsupported URL scheme: ftp");
  EXPECT_EQ(sink.starts, 0);
}

TEST(WinHttpDirect, StreamsTheBodyThroughTheSink) {
  RecordingSink sized;
  ASSERT_TRUE(winhttp_get(direct(), lab().origin_url("/test/file/300000"), {}, sized).ok());
  EXPECT_EQ(sized.starts, 1);
  EXPECT_EQ(sized.length, 300000u);
  EXPECT_EQ(sized.body.size(), 300000u);
  EXPECT_TRUE(is_pattern(sized.body));
  EXPECT_EQ(sized.cancel_tests, sized.chunks + 1);

  RecordingSink unsized;
  ASSERT_TRUE(winhttp_get(direct(), lab().origin_url("/test/file/70000?length=no"), {}, unsized).ok());
  EXPECT_EQ(unsized.length, std::nullopt);
  EXPECT_EQ(unsized.body.size(), 70000u);

  RecordingSink empty;
  auto status = winhttp_get(direct(), lab().origin_url("/test/status/204"), {}, empty);
  EXPECT_EQ(*status, 204);
  EXPECT_EQ(empty.starts, 1);
  EXPECT_EQ(empty.chunks, 0);
}

TEST(WinHttpDirect, StopsWhenTheSinkCancelsOrRefuses) {
  RecordingSink at_start;
  at_start.cancel_when = [](const RecordingSink&) { return true; };
  EXPECT_EQ(winhttp_get(direct(), lab().origin_url("/test/file/100000"), {}, at_start).error(), "Canceled");
  EXPECT_EQ(at_start.chunks, 0);

  RecordingSink mid_body;
  mid_body.cancel_when = [](const RecordingSink& sink) { return sink.body.size() >= 50000; };
  EXPECT_EQ(winhttp_get(direct(), lab().origin_url("/test/slow/200000?chunk=10000&delay=5"), {}, mid_body).error(),
            "Canceled");
  EXPECT_LT(mid_body.body.size(), 200000u);

  RecordingSink refusing;
  refusing.refuse_with = "Failed to write chunk: No space left on device (os error 28)";
  EXPECT_EQ(winhttp_get(direct(), lab().origin_url("/test/file/1000"), {}, refusing).error(), *refusing.refuse_with);
}

TEST(WinHttpDirect, NamesTheStageThatFailed) {
  RecordingSink refused;
  auto error = winhttp_get(direct(), "http://127.0.0.1:1/x", {}, refused).error();
  EXPECT_TRUE(error.starts_with("WinHttpSendRequest failed: Error { code: CURLcode(7), message: \"")) << error;

  RecordingSink dropped;
  error = winhttp_get(direct(), lab().origin_url("/test/drop/400000"), {}, dropped).error();
  EXPECT_TRUE(error.starts_with("WinHttpReadData failed: Error { code: CURLcode(18)")) << error;
  EXPECT_EQ(dropped.starts, 1);
}

TEST(WinHttpProxy, BasicAndDigestAnswerA407WithTheSettingsCredentials) {
  for (auto port : {lab().squid_basic, lab().squid_digest}) {
    for (const auto& url : {lab().origin_url("/test/echo"), lab().origin_tls_url("/test/echo")}) {
      RecordingSink sink;
      auto head = winhttp_request(environment_with(through(proxy(port, credentials(lab().password)))), url, "GET", {},
                                  std::nullopt, sink);
      ASSERT_TRUE(head.ok()) << head.error();
      EXPECT_EQ(head->status, 200) << url << " via " << port;
      if (url.starts_with("http:")) {
        EXPECT_EQ(echoed_header(echoed(sink), "X-Forwarded-For"), "127.0.0.1");
      }
    }
  }
}

TEST(WinHttpProxy, TheChosenProxyIsUsedWhateverNoProxySays) {
  // The bypass list is the desktop's business: the environment's no_proxy must not route around it.
  setenv("no_proxy", "localhost,127.0.0.1", 1);
  RecordingSink sink;
  auto head = winhttp_request(environment_with(through(proxy(lab().squid_basic, credentials(lab().password)))),
                              lab().origin_url("/test/echo"), "GET", {}, std::nullopt, sink);
  unsetenv("no_proxy");
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(echoed_header(echoed(sink), "X-Forwarded-For"), "127.0.0.1");
}

TEST(WinHttpProxy, ReturnsThe407WhenNoCredentialsAnswerIt) {
  // No user name in the settings: Basic cannot be answered, so the first refusal stands.
  for (const auto& url : {lab().origin_url("/test/echo"), lab().origin_tls_url("/test/echo")}) {
    RecordingSink sink;
    auto head = winhttp_request(environment_with(through(proxy(lab().squid_basic))), url, "GET", {}, std::nullopt, sink);
    ASSERT_TRUE(head.ok()) << head.error();
    EXPECT_EQ(head->status, 407) << url;
    EXPECT_EQ(header(head->headers, "Proxy-Authenticate"), "Basic realm=\"lab\"");
    EXPECT_EQ(sink.starts, 1);
  }
  // A wrong password is tried twice; the third refusal is returned with its page.
  RecordingSink wrong;
  auto head = winhttp_request(environment_with(through(proxy(lab().squid_basic, credentials("wrong")))),
                              lab().origin_url("/test/echo"), "GET", {}, std::nullopt, wrong);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(head->status, 407);
  EXPECT_NE(wrong.text().find("Cache Access Denied"), std::string::npos);
}

TEST(WinHttpProxy, NegotiatePassesWithTheUsersTicketAndNoPassword) {
  for (const auto& url : {lab().origin_url("/test/echo"), lab().origin_tls_url("/test/echo")}) {
    RecordingSink sink;
    auto head = winhttp_request(environment_with(through(proxy(lab().squid_all))), url, "GET", {}, std::nullopt, sink);
    ASSERT_TRUE(head.ok()) << head.error();
    EXPECT_EQ(head->status, 200) << url;
  }
}

TEST(WinHttpProxy, PrefersNtlmOverDigest) {
  // The Digest password file holds the real password; NTLM's test helper accepts anything. Only
  // NTLM can succeed with this password, so a 200 shows NTLM was chosen.
  RecordingSink sink;
  auto head = winhttp_request(environment_with(through(proxy(lab().squid_preference, credentials("not-digest")))),
                              lab().origin_url("/test/echo"), "GET", {}, std::nullopt, sink);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(head->status, 200);
}

TEST(WinHttpProxy, AProxyChallengeThenAPlainHttpServerChallenge) {
  // The proxy's 407 is answered with Negotiate; the server behind it asks again with a 401, but a
  // plain-http server never gets integrated credentials, so its refusal comes back.
  RecordingSink sink;
  const std::string server = "http://localhost:" + std::to_string(lab().squid_accel) + "/test/echo";
  auto head = winhttp_request(environment_with(through(proxy(lab().squid_all))), server, "GET", {}, std::nullopt, sink);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(head->status, 401);
  EXPECT_NE(header(head->headers, "WWW-Authenticate"), std::nullopt);
}

TEST(WinHttpServer, AServerThatRefusesThreeTimesGetsTwoAttempts) {
  RecordingSink sink;
  auto head = winhttp_request(direct(), lab().origin_tls_url("/test/refuse/Negotiate"), "GET", {}, std::nullopt, sink);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(head->status, 401);
  EXPECT_EQ(header(head->headers, "WWW-Authenticate"), "Negotiate");
  auto refusal = echoed(sink);
  EXPECT_EQ(refusal["request"], 3);
  EXPECT_TRUE(refusal["authorization"].get<std::string>().starts_with("Negotiate ")) << refusal.dump();
}

TEST(WinHttpServer, IntegratedCredentialsNeverGoToAPlainHttpServer) {
  for (const char* scheme : {"Negotiate", "NTLM"}) {
    RecordingSink sink;
    auto head = winhttp_request(direct(), "http://localhost:" + std::to_string(lab().origin) + "/test/refuse/" + scheme + "?plain",
                                "GET", {}, std::nullopt, sink);
    ASSERT_TRUE(head.ok()) << head.error();
    EXPECT_EQ(head->status, 401);
    auto refusal = echoed(sink);
    EXPECT_EQ(refusal["request"], 1) << scheme;
    EXPECT_TRUE(refusal["authorization"].is_null());
  }
  RecordingSink passport;
  auto head = winhttp_request(direct(), lab().origin_tls_url("/test/refuse/Passport1.4?passport"), "GET", {}, std::nullopt, passport);
  EXPECT_EQ(echoed(passport)["request"], 1);
}

TEST(WinHttpRedirect, ABearerTokenStaysWithItsHost) {
  const std::string same_host = lab().origin_url("/test/redirect?to=/test/echo");
  const std::string other_host =
      lab().origin_url("/test/redirect?to=http://localhost:" + std::to_string(lab().origin) + "/test/echo");
  for (const auto& [url, kept] : {std::pair{same_host, true}, std::pair{other_host, false}}) {
    RecordingSink sink;
    auto head = winhttp_request(direct(), url, "GET", {{"Authorization", "Bearer t0ken"}}, std::nullopt, sink);
    ASSERT_TRUE(head.ok()) << head.error();
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(echoed_header(echoed(sink), "Authorization").has_value(), kept) << url;
  }
}

// The desktop's settings, written through GSettings into the lab's private key file.
class DesktopSettings : public testing::Test {
 protected:
  void SetUp() override { settings_ = g_settings_new("org.gnome.system.proxy"); }
  void TearDown() override {
    g_settings_set_string(settings_, "mode", "none");
    g_settings_sync();
    g_object_unref(settings_);
  }
  void set_mode(const char* mode) { g_settings_set_string(settings_, "mode", mode); }
  void set_string(const char* key, const std::string& value) { g_settings_set_string(settings_, key, value.c_str()); }
  void no_ignored_hosts() { g_settings_set_strv(settings_, "ignore-hosts", nullptr); }
  void set_http(const std::string& host, int port, const std::string& user = "", const std::string& password = "") {
    GSettings* http = g_settings_get_child(settings_, "http");
    g_settings_set_string(http, "host", host.c_str());
    g_settings_set_int(http, "port", port);
    g_settings_set_boolean(http, "use-authentication", !user.empty());
    g_settings_set_string(http, "authentication-user", user.c_str());
    g_settings_set_string(http, "authentication-password", password.c_str());
    g_object_unref(http);
  }
  ClientEnvironment from_desktop() const {
    ClientEnvironment environment = environment_with({});
    environment.proxy_settings = [] { return platform::ie_proxy_config(); };
    return environment;
  }

  GSettings* settings_ = nullptr;
};

TEST_F(DesktopSettings, TheDecisionFollowsEachChange) {
  EXPECT_FALSE(platform::should_use_proxy());
  set_mode("manual");
  set_http("localhost", lab().squid_basic);
  EXPECT_TRUE(platform::should_use_proxy());
  set_mode("none");
  EXPECT_FALSE(platform::should_use_proxy());
  set_mode("auto");
  EXPECT_TRUE(platform::should_use_proxy());
}

TEST_F(DesktopSettings, AManualProxyWithTheDesktopsCredentials) {
  set_mode("manual");
  set_http("localhost", lab().squid_basic, lab().user, lab().password);
  RecordingSink sink;
  auto head = winhttp_request(from_desktop(), lab().origin_url("/test/echo"), "GET", {}, std::nullopt, sink);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(echoed_header(echoed(sink), "X-Forwarded-For"), "127.0.0.1");
}

TEST_F(DesktopSettings, AScriptChosenByTheDesktopPicksTheProxy) {
  // The script sends the origin's address through the Negotiate proxy and everything else direct.
  const std::string script = "function FindProxyForURL(url, host) {\n"
                             "  if (host == \"127.0.0.1\") return \"PROXY localhost:" +
                             std::to_string(lab().squid_all) + "; DIRECT\";\n  return \"DIRECT\";\n}\n";
  std::ofstream(lab().dir / "content" / "proxy.pac") << script;
  set_mode("auto");
  set_string("autoconfig-url", lab().origin_url("/proxy.pac"));
  no_ignored_hosts();

  RecordingSink proxied;
  auto head = winhttp_request(from_desktop(), lab().origin_url("/test/echo"), "GET", {}, std::nullopt, proxied);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(echoed_header(echoed(proxied), "X-Forwarded-For"), "127.0.0.1");

  RecordingSink not_proxied;
  head = winhttp_request(from_desktop(), "http://localhost:" + std::to_string(lab().origin) + "/test/echo", "GET", {},
                         std::nullopt, not_proxied);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ(echoed_header(echoed(not_proxied), "X-Forwarded-For"), std::nullopt);
}

TEST(ProxyLookup, EveryLookupThroughAScriptAnswers) {
  // libproxy's teardown used to crash a few lookups in a hundred, and a crashed lookup reads as
  // "direct": forty lookups, eight at a time, must all name the script's proxy.
  std::ofstream(lab().dir / "content" / "every.pac") << "function FindProxyForURL(url, host) { return \"PROXY localhost:9\"; }\n";
  const auto lookup = platform::libproxy_lookup(LMF_PROXY_LOOKUP_HELPER);
  const platform::AutoProxyQuery query{lab().origin_url("/test/echo"), lab().origin_url("/every.pac"), false};
  std::vector<std::future<std::vector<std::optional<std::string>>>> lanes;
  for (int lane = 0; lane < 8; ++lane) {
    lanes.push_back(std::async(std::launch::async, [&] {
      std::vector<std::optional<std::string>> answers;
      for (int i = 0; i < 5; ++i) answers.push_back(lookup(query));
      return answers;
    }));
  }
  for (auto& lane : lanes) {
    for (const auto& answer : lane.get()) EXPECT_EQ(answer, "http://localhost:9");
  }
}

}  // namespace
}  // namespace lmf::winhttp
