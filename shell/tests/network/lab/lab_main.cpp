// Starts the peers before any test (and before any thread, since it sets the environment the
// Kerberos and GSettings libraries read), runs the tests, stops the peers.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

#include "lab.h"

namespace lmf::lab {
namespace {

// Filled in by main before the tests run, and read by them through lab(), which hands out a const
// reference.
Lab the_lab;

// Ports the kernel hands out now; all are held open until every one is chosen, so none repeats.
std::vector<std::uint16_t> free_ports(std::size_t count) {
  std::vector<int> sockets;
  std::vector<std::uint16_t> ports;
  for (std::size_t i = 0; i < count; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the initialiser, which asks the kernel to choose a free one at bind.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    // Reads back the address to learn which port was chosen; it comes in network byte order.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    sockets.push_back(fd);
    ports.push_back(ntohs(address.sin_port));
  }
  // The ports are released together so that the peers can bind them.
  for (int fd : sockets) close(fd);
  return ports;
}

// The last argument makes setenv replace a value that already exists.
void set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

}  // namespace

const Lab& lab() { return the_lab; }

}  // namespace lmf::lab

int main(int argc, char** argv) {
  using lmf::lab::the_lab;
  testing::InitGoogleTest(&argc, argv);

  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR is treated like an unset one. mkdtemp then writes the final name into this
  // string, so it has to be writable.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lmf-lab-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::cerr << "lab: cannot make a temporary folder\n";
    return 1;
  }
  the_lab.dir = pattern;

  // The ports are interchangeable; what matters is that each variable exported below matches its
  // field, because the script reads the environment and the tests read the_lab.
  auto ports = lmf::lab::free_ports(8);
  the_lab.kdc = ports[0];
  the_lab.origin = ports[1];
  the_lab.origin_tls = ports[2];
  the_lab.squid_all = ports[3];
  the_lab.squid_accel = ports[4];
  the_lab.squid_preference = ports[5];
  the_lab.squid_basic = ports[6];
  the_lab.squid_digest = ports[7];
  using lmf::lab::set;
  set("LAB_KDC_PORT", std::to_string(the_lab.kdc));
  set("LAB_ORIGIN_PORT", std::to_string(the_lab.origin));
  set("LAB_ORIGIN_TLS_PORT", std::to_string(the_lab.origin_tls));
  set("LAB_SQUID_ALL_PORT", std::to_string(the_lab.squid_all));
  set("LAB_SQUID_ACCEL_PORT", std::to_string(the_lab.squid_accel));
  set("LAB_SQUID_PREFERENCE_PORT", std::to_string(the_lab.squid_preference));
  set("LAB_SQUID_BASIC_PORT", std::to_string(the_lab.squid_basic));
  set("LAB_SQUID_DIGEST_PORT", std::to_string(the_lab.squid_digest));

  const std::string script = std::string(LMF_LAB_SCRIPT) + " ";
  const std::string dir = the_lab.dir.string();
  auto down = [&] {
    std::system((script + "down " + dir).c_str());
    std::filesystem::remove_all(the_lab.dir);
  };
  // The script inherits the variables set above, so they must be in place by now. On failure the
  // peers are stopped but the folder is kept, because the message points to the logs in it.
  if (std::system((script + "up " + dir).c_str()) != 0) {
    std::cerr << "lab: the peers did not start; logs in " << dir << "\n";
    std::system((script + "down " + dir).c_str());
    return 1;
  }

  std::ifstream env(the_lab.dir / "lab.env");
  for (std::string line; std::getline(env, line);) {
    auto equals = line.find('=');
    // Splits at the first equals sign, so a value may contain further ones. Three names fill
    // the_lab; the others go into the environment for libraries in this process.
    std::string name = line.substr(0, equals), value = line.substr(equals + 1);
    if (name == "LAB_USER") the_lab.user = value;
    else if (name == "LAB_PASSWORD") the_lab.password = value;
    else if (name == "LAB_CA_FILE") the_lab.ca_file = value;
    else set(name.c_str(), value);
  }
  // The desktop's settings live in a private key file; no proxy comes from this process's variables.
  set("GSETTINGS_BACKEND", "keyfile");
  set("XDG_CONFIG_HOME", dir + "/config");
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY"}) {
    unsetenv(name);
  }

  // The result is held until the peers are stopped and the folder is removed, then becomes the
  // exit code.
  int result = RUN_ALL_TESTS();
  down();
  return result;
}
