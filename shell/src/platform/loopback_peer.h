// Who is on the other end of a connection to one of the program's loopback servers.
#pragma once

#include <sys/types.h>

#include <optional>

namespace lmf::platform {

// The user owning the connecting socket of an accepted IPv4 TCP connection from this machine, as
// the kernel's socket table of this network namespace records it; none when it is not found there
// (the peer went away, or the connection did not come over IPv4).
std::optional<uid_t> loopback_peer_uid(int fd);

}  // namespace lmf::platform
