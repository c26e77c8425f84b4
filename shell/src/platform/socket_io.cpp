/*
 * Loops over send and recv, since either may move fewer bytes than asked.
 */
#include "platform/socket_io.h"

#include <sys/socket.h>

#include <cerrno>

namespace lmf::platform {

bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    // A signal before any byte moved is no failure; the same remainder is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool receive_exactly(int fd, char* into, std::size_t size) {
  while (size > 0) {
    ssize_t n = recv(fd, into, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the peer closed early.
    if (n <= 0) return false;
    into += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace lmf::platform
