// The direct client against the lab's origin: no proxy, redirects, TLS against a trust store,
// time limits, and a body pulled on another thread than the head.
#include <gtest/gtest.h>

#include <cctype>

#include <nlohmann/json.hpp>
#include <thread>

#include "lab/lab.h"
#include "network/direct/direct_client.h"
#include "recording_sink.h"

namespace lmf::direct {
namespace {

using lab::lab;

// Trusts the lab's own authority for TLS. Tests change the returned copy when they need another
// limit.
DirectClientOptions options() {
  DirectClientOptions options;
  options.ca_file = lab().ca_file;
  return options;
}

// Pulls the body until a read gives 0, which marks its end. On a failure the bytes read so far are
// dropped and only the error is returned.
Result<std::vector<std::uint8_t>> read_all(DirectResponse& response) {
  std::vector<std::uint8_t> body;
  std::uint8_t piece[8192];
  for (;;) {
    auto n = response.read(piece);
    if (!n) return n.failure();
    if (*n == 0) return body;
    // A read may fill less than the buffer, so only the first *n bytes belong to the body.
    body.insert(body.end(), piece, piece + *n);
  }
}

TEST(DirectClient, ReadsTheHeadThenTheBodyOnAnotherThread) {
  auto response = direct_get(options(), lab().origin_url("/test/file/1000000"), {{"X-Test", "1"}});
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status(), 200);
  // Starts as a failure, so the assertion below holds only if the thread really stored a body.
  Result<std::vector<std::uint8_t>> body = fail("not read");
  std::thread reader([&] { body = read_all(*response); });
  // The join has to come before the checks, because the thread writes `body` and uses `response`
  // by reference.
  reader.join();
  ASSERT_TRUE(body.ok()) << body.error();
  EXPECT_EQ(body->size(), 1000000u);
  EXPECT_TRUE(winhttp::is_pattern(*body));
}

TEST(DirectClient, ReturnsRefusalsAsStatuses) {
  // An HTTP error status is still a completed exchange, so the call succeeds and the caller has to
  // look at the status. 204 covers an answer without a body.
  for (int status : {404, 500, 204}) {
    auto response = direct_get(options(), lab().origin_url("/test/status/" + std::to_string(status)), {});
    ASSERT_TRUE(response.ok()) << response.error();
    EXPECT_EQ(response->status(), status);
  }
}

TEST(DirectClient, FollowsUpToFiveRedirects) {
  // Percent-encodes an address so it can sit inside another one's query. The bytes are unsigned
  // because isalnum and the table index need values from 0 up: '?' is 0x3F and gives "%3F".
  auto encoded = [](const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '/' || c == ':' || c == '.') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  };
  auto chain = [&](int hops) {
    std::string url = lab().origin_url("/test/echo");
    // Built from the inside out: chain(0) is the echo itself, and each pass wraps the address in
    // one more redirect. The encoding nests too, so "%3F" becomes "%253F" one level up, and each
    // hop undoes one level.
    for (int i = 0; i < hops; ++i) url = lab().origin_url("/test/redirect?to=" + encoded(url));
    return url;
  };
  auto five = direct_get(options(), chain(5), {});
  ASSERT_TRUE(five.ok()) << five.error();
  EXPECT_EQ(five->status(), 200);
  auto six = direct_get(options(), chain(6), {});
  ASSERT_FALSE(six.ok());
  EXPECT_NE(six.error().find("redirects"), std::string::npos) << six.error();
}

TEST(DirectClient, NeverSendsABearerTokenToAnotherHost) {
  // The target is the same server under the name localhost, so the test rests on origin_url using
  // a different host name. The echo lists the headers that arrived after the redirect.
  auto response = direct_get(
      options(), lab().origin_url("/test/redirect?to=http://localhost:" + std::to_string(lab().origin) + "/test/echo"),
      {{"Authorization", "Bearer t0ken"}});
  ASSERT_TRUE(response.ok()) << response.error();
  auto body = read_all(*response);
  auto echo = nlohmann::json::parse(std::string(body->begin(), body->end()));
  for (const auto& pair : echo["headers"]) EXPECT_NE(pair[0], "Authorization");
}

TEST(DirectClient, VerifiesTlsAgainstTheTrustStore) {
  auto trusted = direct_get(options(), lab().origin_tls_url("/test/status/200"), {});
  ASSERT_TRUE(trusted.ok()) << trusted.error();
  EXPECT_EQ(trusted->status(), 200);
  // The system's store does not know the lab's authority.
  auto untrusted = direct_get(DirectClientOptions{}, lab().origin_tls_url("/test/status/200"), {});
  ASSERT_FALSE(untrusted.ok());
  EXPECT_NE(untrusted.error().find("certificate"), std::string::npos) << untrusted.error();
}

TEST(DirectClient, FailsWithTheClientsTexts) {
  // Nothing is expected to listen on port 1, so the connection is refused. The text has to name
  // the host and port that were tried.
  auto refused = direct_get(options(), "http://127.0.0.1:1/x", {});
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("127.0.0.1 port 1"), std::string::npos) << refused.error();

  auto dropped = direct_get(options(), lab().origin_url("/test/drop/400000"), {});
  // The head arrives whole before the connection drops, so the request succeeds and the fault
  // appears only when the body is read.
  ASSERT_TRUE(dropped.ok()) << dropped.error();
  auto body = read_all(*dropped);
  ASSERT_FALSE(body.ok());
  EXPECT_NE(body.error().find("transfer closed"), std::string::npos) << body.error();

  DirectClientOptions impatient = options();
  // The limit is on silence, not on the whole transfer. The server pauses 1000 ms between pieces,
  // well beyond the 300 ms allowed.
  impatient.read_timeout = std::chrono::milliseconds(300);
  auto slow = direct_get(impatient, lab().origin_url("/test/slow/3000?chunk=1000&delay=1000"), {});
  ASSERT_TRUE(slow.ok()) << slow.error();
  body = read_all(*slow);
  ASSERT_FALSE(body.ok());
  EXPECT_EQ(body.error(), "operation timed out after 300 ms with no data");

  // A line break inside a value would end the header early on the wire, so the request is refused
  // with the client's own text.
  auto bad_header = direct_get(options(), lab().origin_url("/test/echo"), {{"X", "a\nb"}});
  EXPECT_EQ(bad_header.error(), "Invalid request header: name or value contains CR, LF or NUL");
}

}  // namespace
}  // namespace lmf::direct
