// lumenleaf-proxy-lookup URL: prints the proxies libproxy names for URL, one a line, in the order
// to try them ("direct://" for none). The program starts it with the configuration to evaluate in
// its environment (see proxy_lookup.h).
#include <proxy.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process without libproxy's teardown: freeing the factory unloads the script engine's
// module while that engine's own threads may still run its code, which crashes a few lookups in a
// hundred (and a crashed lookup would mean a direct connection).
[[noreturn]] void end(int code) {
  std::fflush(stdout);
  std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s URL\n", argv[0]);
    return 2;
  }
  pxProxyFactory* factory = px_proxy_factory_new();
  if (!factory) return 1;
  char** proxies = px_proxy_factory_get_proxies(factory, argv[1]);
  if (!proxies) end(1);
  for (char** proxy = proxies; *proxy; ++proxy) std::printf("%s\n", *proxy);
  end(std::ferror(stdout) ? 1 : 0);
}
