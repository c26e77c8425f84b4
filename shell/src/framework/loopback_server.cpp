/*
 * Answers HTTP/1.x requests on a loopback socket with asset files and parked answers. start binds
 * the port and detaches an accept thread, which gives each connection a detached thread of its own
 * running serve. There read_request and answer take turns until one returns false; from answer,
 * answer_parked and refuse alike, that bool says whether the connection goes on. The threads and
 * the LoopbackServer object hold one Shared together, so it lives until the last of them lets go.
 * Its fields are filled in before the accept thread starts.
 */
#include "framework/loopback_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sodium.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "framework/bridge_messages.h"
#include "platform/loopback_peer.h"
#include "platform/socket_io.h"

namespace lmf {

namespace {

using platform::send_all;
// Checked before each recv of up to 4096 bytes, so the buffer can reach 16384 + 4096 = 20480 bytes
// before a head without its blank line is given up.
constexpr std::size_t kLargestHead = 16 * 1024;
constexpr std::string_view kAnswersPath = "/answers/";

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char above 127 may be.
std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// origin and key are optional so that a missing header differs from an empty one; an empty range
// means no Range was sent. A repeated header overwrites the earlier value.
struct Request {
  std::string method, target, range;
  std::optional<std::string> origin, key;
  bool keep_alive = true;
};

// Reads one request head; false when the connection ends or sends something else than HTTP/1.x.
bool read_request(int fd, std::string& buffer, Request& request) {
  std::size_t end;
  // The search comes before recv, so a request already left in the buffer by the previous read is
  // answered without waiting for the socket.
  while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
    if (buffer.size() > kLargestHead) return false;
    char chunk[4096];
    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  // These views point into buffer and hold only until the erase below, so what outlives the call
  // is copied into request. The last header has no line break here, hence the npos cases.
  std::string_view head(buffer.data(), end);
  auto line_end = head.find("\r\n");
  std::string_view line = head.substr(0, line_end);
  // Split at the first and last space: in "GET /x HTTP/1.1" they are at 3 and 6, so the target is
  // 6 - 3 - 1 = 2 characters. With a single space both are the same and the line is rejected.
  auto first = line.find(' '), second = line.rfind(' ');
  if (first == std::string_view::npos || second == first) return false;
  request.method = std::string(line.substr(0, first));
  request.target = std::string(line.substr(first + 1, second - first - 1));
  std::string_view version = line.substr(second + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
  // HTTP/1.1 keeps connections open by default and HTTP/1.0 closes them; a Connection header below
  // can override either.
  request.keep_alive = version == "HTTP/1.1";
  std::string_view rest = line_end == std::string_view::npos ? std::string_view() : head.substr(line_end + 2);
  while (!rest.empty()) {
    auto next = rest.find("\r\n");
    std::string_view header = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 2);
    auto colon = header.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name = lower(header.substr(0, colon));
    std::string_view value = header.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (name == "range") request.range = std::string(value);
    if (name == "origin") request.origin = std::string(value);
    if (name == "x-lmf-key") request.key = std::string(value);
    if (name == "connection") {
      auto token = lower(value);
      if (token == "close") request.keep_alive = false;
      if (token == "keep-alive") request.keep_alive = true;
    }
  }
  // The 4 covers the blank line's "\r\n\r\n". Bytes behind it stay, as they may begin the next
  // request.
  buffer.erase(0, end + 4);
  return true;
}

}  // namespace

struct LoopbackServer::Shared {
  std::optional<AssetScope> media;
  std::shared_ptr<ParkedAnswers> answers;
  std::string origin;
  std::string bridge_key;
  std::string secret;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping{false};

  // `extra` is empty or whole header lines, each ending in "\r\n": the "\r\n" put after it makes
  // the blank line that ends the head.
  std::string head(unsigned status, const char* reason, std::string_view type, std::uint64_t length,
                   const std::string& extra, bool keep_alive) const {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + std::string(type) +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nAccess-Control-Allow-Origin: " + origin +
           "\r\nAccess-Control-Expose-Headers: Accept-Ranges, Content-Range, Content-Length\r\nCache-Control: "
           "no-store\r\nConnection: " +
           (keep_alive ? "keep-alive" : "close") + "\r\n" + extra + "\r\n";
  }

  // The stated length of 0 lets the client use the connection for its next request after a
  // refusal.
  bool refuse(int fd, unsigned status, const char* reason, bool keep_alive) const {
    return send_all(fd, head(status, reason, "text/plain; charset=utf-8", 0, "", keep_alive)) && keep_alive;
  }

  // A parked answer, once, to our own page in a process of this user, with the run's key: another
  // user on this machine can reach the port but gets nothing, even with the address, and neither
  // does another page that learnt it (its fetch carries its own origin). The key makes the page's
  // fetch ask first (a preflight), which carries no key and is answered for our origin only. A
  // refusal does not use the answer up.
  bool answer_parked(int fd, const Request& request, std::string_view token_and_index, std::optional<bool>& same_user) {
    // An absent Origin compares unequal and is refused too. This stands before the OPTIONS case,
    // so a preflight from another origin gets no permission.
    if (request.origin != origin) return refuse(fd, 403, "Forbidden", request.keep_alive);
    if (request.method == "OPTIONS") {
      return send_all(fd, head(204, "No Content", "text/plain", 0,
                               "Access-Control-Allow-Methods: GET\r\nAccess-Control-Allow-Headers: X-Lmf-Key\r\n"
                               "Access-Control-Max-Age: 600\r\n",
                               request.keep_alive)) &&
             request.keep_alive;
    }
    if (request.method != "GET") return refuse(fd, 405, "Method Not Allowed", request.keep_alive);
    if (!request.key || !same_secret(*request.key, bridge_key)) return refuse(fd, 403, "Forbidden", request.keep_alive);
    if (!same_user) same_user = platform::loopback_peer_uid(fd) == geteuid();
    if (!*same_user) return refuse(fd, 403, "Forbidden", request.keep_alive);
    // Asked before the part is taken. A failure goes out with status 200 as well, and text/plain
    // sets it apart from the octet-stream of real bytes.
    if (auto why = answer_failure(*answers, token_and_index)) {
      return send_all(fd, head(200, "OK", "text/plain; charset=utf-8", why->size(), "", request.keep_alive)) &&
             send_all(fd, *why) && request.keep_alive;
    }
    auto part = take_answer_part(*answers, token_and_index);
    if (!part) return refuse(fd, 404, "Not Found", request.keep_alive);
    if (!send_all(fd, head(200, "OK", "application/octet-stream", part->length, "", request.keep_alive))) return false;
    // Such a part may not have its bytes yet, so it is read from `filling` and `bytes` is not
    // touched.
    if (part->filling) return stream_filling(fd, *part) && request.keep_alive;
    return send_all(fd, std::string_view(reinterpret_cast<const char*>(part->bytes->data()) + part->offset, part->length)) &&
           request.keep_alive;
  }

  // A part of bytes still filling in goes out as its bytes come. Should the filling fail, the
  // connection ends short of the part's length, and the page asks the answer's failure why.
  static bool stream_filling(int fd, const AnswerPart& part) {
    // Positions count from the start of the whole answer, not of the part. With offset 1000 and
    // length 500, end is 1500; if 1200 bytes are there, 200 go out and sent becomes 1200, and a
    // later count of 2000 is capped at 1500.
    const std::size_t end = part.offset + part.length;
    const auto* base = reinterpret_cast<const char*>(part.filling->data());
    std::size_t sent = part.offset;
    while (sent < end) {
      auto in = part.filling->wait_beyond(sent);
      if (!in) return false;
      std::size_t upto = std::min(*in, end);
      if (upto <= sent) return false;  // complete short of this part: the failure says so
      if (!send_all(fd, std::string_view(base + sent, upto - sent))) return false;
      sent = upto;
    }
    return true;
  }

  // Answers one request; false when the connection is to end.
  bool answer(int fd, const Request& request, std::optional<bool>& same_user) {
    std::string_view target = request.target;
    // Routed before the secret is looked at, as this path carries none; answer_parked makes its
    // own checks.
    if (target.rfind(kAnswersPath, 0) == 0) return answer_parked(fd, request, target.substr(kAnswersPath.size()), same_user);
    bool head_only = request.method == "HEAD";
    if (request.method != "GET" && !head_only) return refuse(fd, 405, "Method Not Allowed", request.keep_alive);
    std::string prefix = "/" + secret + "/";
    // The size test must come first, as sodium_memcmp reads prefix.size() bytes from both sides.
    // It compares in constant time, so timing does not tell how much of a guess matched. The
    // secret is 48 characters and the prefix 50, so a target needs at least 51.
    bool secret_ok = media && target.size() > prefix.size() &&
                     sodium_memcmp(target.data(), prefix.data(), prefix.size()) == 0;
    // Without this run's secret the server knows no file at all.
    if (!secret_ok) return refuse(fd, 404, "Not Found", request.keep_alive);
    std::string_view encoded = target.substr(prefix.size());
    // Cut before the path is decoded: "a.mp4?t=3" becomes "a.mp4", while a question mark in a file
    // name has to arrive as %3F.
    encoded = encoded.substr(0, encoded.find_first_of("?#"));
    auto opened = open_asset(*media, encoded, request.range);
    if (auto* refusal = std::get_if<AssetRefusal>(&opened)) {
      return refuse(fd, refusal->status, refusal->status == 403 ? "Forbidden" : "Not Found", request.keep_alive);
    }
    auto& file = std::get<AssetFile>(opened);
    if (file.range.kind == RangeChoice::unsatisfiable) {
      return send_all(fd, head(416, "Range Not Satisfiable", "text/plain", 0,
                               "Content-Range: " + content_range(file.range, file.size) + "\r\n", request.keep_alive)) &&
             request.keep_alive;
    }
    bool partial = file.range.kind == RangeChoice::partial;
    std::string extra = "Accept-Ranges: bytes\r\n";
    if (partial) extra += "Content-Range: " + content_range(file.range, file.size) + "\r\n";
    // Content-Length is that of the range, not of the file: bytes 100 to 199 give a 206 with
    // length 100. HEAD gets the same head and stops after it.
    if (!send_all(fd, head(partial ? 206 : 200, partial ? "Partial Content" : "OK", file.content_type,
                           file.range.length, extra, request.keep_alive))) {
      return false;
    }
    if (head_only) return request.keep_alive;
    off_t offset = static_cast<off_t>(file.range.start);
    std::uint64_t left = file.range.length;
    while (left > 0) {
      // sendfile moves `offset` on itself, so only `left` is counted here. Each call is capped at
      // 1 GiB: 2.5 GiB takes at least three. Once the head is out, an error can only be shown by
      // ending the connection short.
      ssize_t n = sendfile(fd, file.fd, &offset, left > (1u << 30) ? (1u << 30) : left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;  // the player went away, or the file shrank under us
      left -= static_cast<std::uint64_t>(n);
    }
    return request.keep_alive;
  }

  void serve(int fd) {
    // After 30 seconds without data recv fails, read_request returns false, and the idle
    // connection gives up its thread.
    timeval idle{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
    std::string buffer;
    Request request;
    std::optional<bool> same_user;  // asked of the kernel once per connection, when needed
    while (read_request(fd, buffer, request) && answer(fd, request, same_user)) request = Request{};
    close(fd);
  }
};

Result<std::unique_ptr<LoopbackServer>> LoopbackServer::start(std::optional<AssetScope> media,
                                                              std::shared_ptr<ParkedAnswers> answers,
                                                              std::string page_origin, std::string bridge_key) {
  // Must run before the random bytes are drawn. A positive result means it was already
  // initialised, so only a negative one fails.
  if (sodium_init() < 0) return Failure{"libsodium could not start"};
  auto shared = std::make_shared<Shared>();
  shared->media = std::move(media);
  shared->answers = std::move(answers);
  shared->origin = std::move(page_origin);
  shared->bridge_key = std::move(bridge_key);
  unsigned char raw[24];
  randombytes_buf(raw, sizeof raw);
  // 24 bytes become 48 hex digits, plus one place for the terminating zero.
  char hex[2 * sizeof raw + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  shared->secret = hex;

  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Failure{std::string("the loopback server cannot open a socket: ") + std::strerror(errno)};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname then reads the chosen port back into address.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Copied before close, which may change errno.
    std::string why = std::strerror(errno);
    close(fd);
    return Failure{"the loopback server cannot listen on 127.0.0.1: " + why};
  }
  shared->listener = fd;
  shared->port = ntohs(address.sin_port);
  std::thread([shared] {
    while (!shared->stopping) {
      int client = accept4(shared->listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        // A signal or a client that left early does not end the loop; the error accept4 returns
        // after the destructor's shutdown does.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      int on = 1;
      // Head and body go out in separate sends; without this, a small body could wait for the head
      // to be acknowledged.
      setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      std::thread([shared, client] { shared->serve(client); }).detach();
    }
  }).detach();
  auto server = std::unique_ptr<LoopbackServer>(new LoopbackServer());
  server->shared_ = std::move(shared);
  return server;
}

// Shutting down the listener wakes the accept4 that blocks on it. No thread is waited for: open
// connections finish on their own hold of Shared.
LoopbackServer::~LoopbackServer() {
  shared_->stopping = true;
  shutdown(shared_->listener, SHUT_RDWR);
}

// The path must match the prefix that answer builds, or every media request ends in 404.
std::string LoopbackServer::media_base_url() const {
  if (!shared_->media) return {};
  return "http://127.0.0.1:" + std::to_string(shared_->port) + "/" + shared_->secret + "/";
}

std::string LoopbackServer::answers_base_url() const {
  return "http://127.0.0.1:" + std::to_string(shared_->port) + std::string(kAnswersPath);
}

}  // namespace lmf
