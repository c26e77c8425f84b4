// The running peers of the integration tests (see lab.sh), started once for the test program by
// its main() and stopped when it ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lmf::lab {

struct Lab {
  std::filesystem::path dir;
  std::uint16_t kdc = 0;
  // The local servers' content service: its test answers under /test, the files of dir/content
  // from its root.
  std::uint16_t origin = 0;      // http://127.0.0.1:origin
  std::uint16_t origin_tls = 0;  // https://localhost:origin_tls, certificate in ca_file
  std::uint16_t squid_all = 0;   // Negotiate, NTLM, Digest and Basic, in that order of offer
  std::uint16_t squid_accel = 0; // the same schemes as a server's 401 in front of the origin
  std::uint16_t squid_preference = 0;  // Digest and NTLM only
  std::uint16_t squid_basic = 0;
  std::uint16_t squid_digest = 0;
  std::string user;
  std::string password;
  std::string ca_file;

  std::string origin_url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(origin) + path;
  }
  std::string origin_tls_url(const std::string& path) const {
    return "https://localhost:" + std::to_string(origin_tls) + path;
  }
};

const Lab& lab();

}  // namespace lmf::lab
