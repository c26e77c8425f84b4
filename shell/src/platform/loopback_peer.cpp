#include "platform/loopback_peer.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace lmf::platform {

std::optional<uid_t> loopback_peer_uid(int fd) {
  sockaddr_in ours{}, theirs{};
  socklen_t length = sizeof ours;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &length) != 0 || ours.sin_family != AF_INET) return {};
  length = sizeof theirs;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &length) != 0 || theirs.sin_family != AF_INET) return {};
  // Each line holds a socket's own end, its remote end and its owner; the peer's socket is the one
  // whose own end is their address and whose remote end is ours. Addresses are written as the
  // 32-bit value in memory, ports in host order.
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the column names
  while (std::getline(table, line)) {
    unsigned local_address = 0, local_port = 0, remote_address = 0, remote_port = 0, uid = 0;
    if (std::sscanf(line.c_str(), " %*u: %8X:%4X %8X:%4X %*X %*X:%*X %*X:%*X %*X %u", &local_address, &local_port,
                    &remote_address, &remote_port, &uid) != 5) {
      continue;
    }
    if (local_address == theirs.sin_addr.s_addr && local_port == ntohs(theirs.sin_port) &&
        remote_address == ours.sin_addr.s_addr && remote_port == ntohs(ours.sin_port)) {
      return static_cast<uid_t>(uid);
    }
  }
  return {};
}

}  // namespace lmf::platform
