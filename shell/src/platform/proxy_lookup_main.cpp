// lumenleaf-proxy-lookup URL: prints the proxies libproxy names for URL, one a line, in the order
// to try them ("direct://" for none). The program starts it with the configuration to evaluate in
// its environment (see proxy_lookup.h).
#include <proxy.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s URL\n", argv[0]);
    return 2;
  }
  pxProxyFactory* factory = px_proxy_factory_new();
  if (!factory) return 1;
  char** proxies = px_proxy_factory_get_proxies(factory, argv[1]);
  if (!proxies) {
    px_proxy_factory_free(factory);
    return 1;
  }
  for (char** proxy = proxies; *proxy; ++proxy) std::printf("%s\n", *proxy);
  px_proxy_factory_free_proxies(proxies);
  px_proxy_factory_free(factory);
  return 0;
}
