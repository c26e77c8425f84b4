// The loopback server's byte answers over real sockets, as the web view's network process asks.
#include "framework/loopback_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/socket_io.h"

namespace lmf {
namespace {

constexpr const char* kOrigin = "lmf://localhost";

struct Reply {
  int status = 0;
  std::string body;
};

// One request on a connection of its own; the server closes it after the answer.
Reply get(const std::string& address, const std::string& method = "GET", const char* origin = kOrigin) {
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
  std::string head = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  if (origin) head += std::string("Origin: ") + origin + "\r\n";
  EXPECT_TRUE(platform::send_all(fd, head + "\r\n"));
  std::string text;
  char chunk[65536];
  for (ssize_t n; (n = recv(fd, chunk, sizeof chunk, 0)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
  close(fd);
  Reply reply;
  if (text.size() > 12) reply.status = std::stoi(text.substr(9, 3));
  if (auto end = text.find("\r\n\r\n"); end != std::string::npos) reply.body = text.substr(end + 4);
  return reply;
}

std::unique_ptr<LoopbackServer> start() {
  auto server = LoopbackServer::start(std::nullopt, kOrigin);
  EXPECT_TRUE(server) << server.error();
  return std::move(server).value();
}

TEST(LoopbackAnswers, GoOutWholeAndOnceToThePageOrigin) {
  auto server = start();
  Bytes sent(3 << 20);
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(i * 7);
  auto address = server->park(std::make_shared<const Bytes>(sent));
  EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u);
  auto first = get(address);
  EXPECT_EQ(first.status, 200);
  EXPECT_TRUE(first.body == std::string(sent.begin(), sent.end()));
  EXPECT_EQ(get(address).status, 404) << "gone after one read";
}

TEST(LoopbackAnswers, AreRefusedToOtherOriginsAndMethodsWithoutUsingThemUp) {
  auto server = start();
  auto address = server->park(std::make_shared<const Bytes>(Bytes{1, 2, 3}));
  EXPECT_EQ(get(address, "GET", "http://127.0.0.1:8000").status, 403);
  EXPECT_EQ(get(address, "GET", "null").status, 403);
  EXPECT_EQ(get(address, "GET", nullptr).status, 403) << "no origin";
  EXPECT_EQ(get(address, "POST").status, 405);
  EXPECT_EQ(get(address, "HEAD").status, 405);
  auto slash = address.rfind('/');
  EXPECT_EQ(get(address.substr(0, slash + 1) + std::string(48, 'a')).status, 404) << "a guessed token";
  EXPECT_EQ(get(address.substr(0, slash + 1)).status, 404);
  EXPECT_EQ(get(address).body, std::string("\x01\x02\x03"));
}

TEST(LoopbackAnswers, ServeNoFilesWithoutAMediaScope) {
  auto server = start();
  EXPECT_EQ(server->media_base_url(), "");
  auto address = server->park(std::make_shared<const Bytes>(Bytes{1}));
  auto base = address.substr(0, address.find("/answers/"));
  EXPECT_EQ(get(base + "/etc/passwd").status, 404);
  EXPECT_EQ(get(base + "/%2Fetc%2Fpasswd").status, 404);
}

}  // namespace
}  // namespace lmf
