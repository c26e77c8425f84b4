// Whole writes and reads on a connected socket, for the shell's own small socket peers (the
// single-instance hand-over, the loopback server).
#pragma once

#include <cstddef>
#include <string_view>

namespace lmf::platform {

// Sends every byte (no SIGPIPE for a peer that went away); false when the connection failed.
bool send_all(int fd, std::string_view data);
// Receives exactly `size` bytes; false when the connection ended or failed first.
bool receive_exactly(int fd, char* into, std::size_t size);

}  // namespace lmf::platform
