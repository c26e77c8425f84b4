// The loopback server's byte answers over real sockets, as the web view's network process asks.
#include "framework/loopback_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/socket_io.h"

namespace lmf {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOrigin = "lmf://localhost";
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// The status stays 0 when too little came back to hold a status line.
struct Reply {
  int status = 0;
  std::string head, body;
};

// The defaults are what the page itself would send, so a test names only what it changes. A null
// origin or key leaves that header out altogether.
struct Ask {
  std::string method = "GET";
  const char* origin = kOrigin;
  const char* key = kKey;
};

// One request on a connection of its own; the server closes it after the answer.
Reply ask(const std::string& address, Ask how = {}) {
  auto after_scheme = address.substr(std::string("http://127.0.0.1:").size());
  auto slash = after_scheme.find('/');
  int port = std::stoi(after_scheme.substr(0, slash));
  std::string path = after_scheme.substr(slash);
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  std::string head = how.method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  if (how.origin) head += std::string("Origin: ") + how.origin + "\r\n";
  if (how.key) head += std::string("X-Lmf-Key: ") + how.key + "\r\n";
  EXPECT_TRUE(platform::send_all(fd, head + "\r\n"));
  std::string text;
  char chunk[65536];
  // Reads until the connection ends and not by a stated length, so a body that breaks off is
  // returned as far as it came.
  for (ssize_t n; (n = recv(fd, chunk, sizeof chunk, 0)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
  close(fd);
  Reply reply;
  // In "HTTP/1.1 200 OK" the version and a space fill the first 9 characters, so the status is the
  // three that follow.
  if (text.size() > 12) reply.status = std::stoi(text.substr(9, 3));
  if (auto end = text.find("\r\n\r\n"); end != std::string::npos) {
    reply.head = text.substr(0, end);
    reply.body = text.substr(end + 4);
  }
  return reply;
}

// A running server together with the store it answers from. The test keeps its own share of the
// store, so it can park answers and look into it while the server runs.
struct Served {
  std::shared_ptr<ParkedAnswers> answers = std::make_shared<ParkedAnswers>(30s);
  std::unique_ptr<LoopbackServer> server;

  Served() {
    // The nullopt is the media scope: this server serves parked answers and no files.
    auto started = LoopbackServer::start(std::nullopt, answers, kOrigin, kKey);
    EXPECT_TRUE(started) << started.error();
    server = std::move(started).value();
  }
  // The address of the answer's first part (or only one).
  std::string park(Bytes bytes, std::size_t parts = 1) {
    return server->answers_base_url() + answers->park(std::make_shared<const Bytes>(std::move(bytes)), parts) + "/0";
  }
};

TEST(LoopbackAnswers, GoOutWholeAndOnceToThePageWithTheKey) {
  Served served;
  Bytes sent(3 << 20);
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(i * 7);
  auto address = served.park(sent);
  EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u);
  auto first = ask(address);
  EXPECT_EQ(first.status, 200);
  // Compared inside EXPECT_TRUE so that a mismatch does not print 3 MiB of bytes.
  EXPECT_TRUE(first.body == std::string(sent.begin(), sent.end()));
  EXPECT_NE(first.head.find("Access-Control-Allow-Origin: lmf://localhost"), std::string::npos);
  EXPECT_EQ(ask(address).status, 404) << "gone after one read";
}

TEST(LoopbackAnswers, GoOutPartByPart) {
  Served served;
  // Five bytes in two parts split as three and two, the first part taking the odd byte.
  auto first = served.park({1, 2, 3, 4, 5}, 2);
  // The address ends in part number 0; swapping that last digit gives the second part.
  auto second = first.substr(0, first.size() - 1) + "1";
  EXPECT_EQ(ask(second).body, std::string("\x04\x05"));
  EXPECT_EQ(ask(second).status, 404);
  EXPECT_EQ(ask(first).body, std::string("\x01\x02\x03"));
  // Parts may be read in either order and each only once; the store lets go of the answer when
  // both have been read.
  EXPECT_TRUE(served.answers->empty());
}

TEST(LoopbackAnswers, StillFillingStreamAsTheyComeAndSayWhyTheyFailed) {
  Served served;
  auto make = [](std::size_t length) {
    auto filling = std::make_shared<FillingBytes>(length);
    return FillingAnswer{filling, filling->bytes()};
  };
  auto good = make(3 << 20);
  auto address = served.server->answers_base_url() + served.answers->park(good, 1) + "/0";
  std::thread filler([&] {
    // 3 MiB is 48 steps of 64 KiB, so the last step ends exactly at the length. With a pause
    // before each, the request is under way while bytes are still coming in.
    for (std::size_t at = 0; at < good.filling->length(); at += 64 << 10) {
      std::this_thread::sleep_for(1ms);
      for (std::size_t i = at; i < at + (64 << 10); ++i) good.filling->buffer().push_back(static_cast<std::uint8_t>(i % 251));
      // Announced only after the bytes are in the buffer, since the server may send them from that
      // moment on.
      good.filling->filled(at + (64 << 10));
    }
    good.filling->complete();
  });
  auto streamed = ask(address);  // asked before the bytes are in
  // The thread uses good by reference, so it must be joined before the test goes on to compare.
  filler.join();
  EXPECT_EQ(streamed.status, 200);
  ASSERT_EQ(streamed.body.size(), good.filling->length());
  bool intact = true;
  // 251 does not divide the block size: 65536 % 251 is 25, so a block of 64 KiB lost or sent twice
  // shifts the pattern and shows.
  for (std::size_t i = 0; i < streamed.body.size(); ++i) intact = intact && static_cast<std::uint8_t>(streamed.body[i]) == i % 251;
  EXPECT_TRUE(intact);

  auto bad = make(3 << 20);
  auto token = served.answers->park(bad, 2);
  auto base = served.server->answers_base_url() + token;
  // Two parts of 3 MiB are 1.5 MiB each, and only 1 MiB is filled, so the first part cannot be
  // completed.
  bad.filling->buffer().assign(1 << 20, 7);
  bad.filling->filled(1 << 20);
  std::thread failer([&] {
    // Gives the request below time to begin, so that the failure arrives while the part is being
    // sent.
    std::this_thread::sleep_for(20ms);
    bad.filling->fail("Canceled");
  });
  auto cut = ask(base + "/0");
  failer.join();
  // As much of the filled MiB as went out before the failure was heard: never the part's 1.5 MiB, nor
  // anything past what was filled.
  EXPECT_LE(cut.body.size(), 1u << 20) << "ends short of the part";
  // The status line has already gone out when the filling fails, so the cut body cannot carry the
  // reason. The page fetches it from the same token under "failure", with the key as for a part.
  auto why = ask(base + "/failure");
  EXPECT_EQ(why.status, 200);
  EXPECT_EQ(why.body, "Canceled");
  EXPECT_EQ(ask(base + "/failure", {.key = nullptr}).status, 403);
}

// A browser asks with OPTIONS before it sends a header such as X-Lmf-Key across origins, and that
// request cannot carry the key itself. The origin is still checked, so another one gets 403 even
// here.
TEST(LoopbackAnswers, AnswerThePagesPreflightWithoutTheKey) {
  Served served;
  auto address = served.park({1});
  auto preflight = ask(address, {.method = "OPTIONS", .key = nullptr});
  EXPECT_EQ(preflight.status, 204);
  EXPECT_NE(preflight.head.find("Access-Control-Allow-Headers: X-Lmf-Key"), std::string::npos);
  EXPECT_EQ(ask(address, {.method = "OPTIONS", .origin = "http://127.0.0.1:8000", .key = nullptr}).status, 403);
  EXPECT_EQ(ask(address).status, 200) << "a preflight does not use the answer up";
}

TEST(LoopbackAnswers, AreRefusedWithoutTheOriginTheKeyOrAsGETWithoutUsingThemUp) {
  Served served;
  auto address = served.park({1, 2, 3});
  // The wrong keys differ in the last character only or are a true prefix, so a comparison that
  // stops early would let them through.
  const std::pair<const char*, Ask> refused[] = {
      {"another origin", {.origin = "http://127.0.0.1:8000"}},
      {"an opaque origin", {.origin = "null"}},
      {"no origin", {.origin = nullptr}},
      {"no key", {.key = nullptr}},
      {"another key", {.key = "0123456789abcdef0123456789abcde0"}},
      {"the key cut short", {.key = "0123456789abcdef"}},
  };
  for (const auto& [what, how] : refused) EXPECT_EQ(ask(address, how).status, 403) << what;
  // With the right origin and key the method alone decides: 405, for HEAD as well, and the answer
  // stays parked.
  EXPECT_EQ(ask(address, {.method = "POST"}).status, 405);
  EXPECT_EQ(ask(address, {.method = "HEAD"}).status, 405);
  auto base = served.server->answers_base_url();
  EXPECT_EQ(ask(base + std::string(48, 'a') + "/0").status, 404) << "a guessed token";
  EXPECT_EQ(ask(base).status, 404);
  // Dropping the last two characters removes "/0" and leaves the token without a part.
  EXPECT_EQ(ask(address.substr(0, address.size() - 2)).status, 404) << "no part";
  // The answer still comes whole, so none of the refused requests above used it up.
  EXPECT_EQ(ask(address).body, std::string("\x01\x02\x03"));
}

TEST(LoopbackAnswers, ServeNoFilesWithoutAMediaScope) {
  Served served;
  EXPECT_EQ(served.server->media_base_url(), "");
  auto base = served.server->answers_base_url();
  // Keeps what stands before "/answers/", so the paths below are asked outside the answers route.
  base = base.substr(0, base.find("/answers/"));
  EXPECT_EQ(ask(base + "/etc/passwd").status, 404);
  // %2F is an encoded slash; the path must be refused in this spelling too.
  EXPECT_EQ(ask(base + "/%2Fetc%2Fpasswd").status, 404);
}

}  // namespace
}  // namespace lmf
