// --listen over any text: an address taken is written back as ADDRESS:PORT (IPv6 in
// brackets) and read again to the same socket address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stddef.h>
#include <stdint.h>

#include "exporter/listen.h"
#include "harness.h"

static std::string written(const ListenAddress &a) {
  char host[INET6_ADDRSTRLEN];
  if (a.address.ss_family == AF_INET6) {
    const auto *six = reinterpret_cast<const sockaddr_in6 *>(&a.address);
    inet_ntop(AF_INET6, &six->sin6_addr, host, sizeof host);
    return "[" + std::string(host) + "]:" + std::to_string(ntohs(six->sin6_port));
  }
  const auto *four = reinterpret_cast<const sockaddr_in *>(&a.address);
  inet_ntop(AF_INET, &four->sin_addr, host, sizeof host);
  return std::string(host) + ":" + std::to_string(ntohs(four->sin_port));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  ListenAddress address;
  if (!parse_listen(text, address))
    return 0;
  if (address.address.ss_family != AF_INET && address.address.ss_family != AF_INET6)
    finding("family %d", address.address.ss_family);
  std::string again = written(address);
  ListenAddress reread;
  if (!parse_listen(again, reread) || reread.length != address.length ||
      memcmp(&reread.address, &address.address, address.length) != 0)
    finding("\"%s\" written back as \"%s\", which reads otherwise", text.c_str(), again.c_str());
  return 0;
}
