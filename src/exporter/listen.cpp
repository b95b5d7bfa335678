#include "listen.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

namespace {

// A port in plain decimal, 0 to 65535: no sign, no spaces, no leading zero but for "0"
// itself (strtol would read 00080 as 80, and some readers as octal).
int parse_port(const std::string &text, in_port_t &port) {
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos ||
      (text.size() > 1 && text[0] == '0')) {
    return 0;
  }
  unsigned long value = std::stoul(text);
  if (value > 65535) {
    return 0;
  }
  port = htons(static_cast<in_port_t>(value));
  return 1;
}

} // namespace

int parse_listen(const std::string &text, ListenAddress &out) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos) {
    return 0;
  }
  std::string host = text.substr(0, colon);
  in_port_t port = 0;
  if (!parse_port(text.substr(colon + 1), port)) {
    return 0;
  }
  out = ListenAddress{};
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    sockaddr_in6 six{};
    six.sin6_family = AF_INET6;
    six.sin6_port = port;
    // inet_pton takes no zone (%eth0) and no brackets: the text between them, whole.
    if (inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &six.sin6_addr) != 1) {
      return 0;
    }
    std::memcpy(&out.address, &six, sizeof six);
    out.length = sizeof six;
    return 1;
  }
  sockaddr_in four{};
  four.sin_family = AF_INET;
  four.sin_port = port;
  // inet_pton's AF_INET reads exactly four decimal octets, each 0 to 255: no 256, no
  // shortened forms (127.1), no octal or hexadecimal.
  if (inet_pton(AF_INET, host.c_str(), &four.sin_addr) != 1) {
    return 0;
  }
  std::memcpy(&out.address, &four, sizeof four);
  out.length = sizeof four;
  return 1;
}

int open_listener(const ListenAddress &address, std::string &why) {
  int family = address.address.ss_family;
  int fd = socket(family, SOCK_STREAM, 0);
  if (fd < 0) {
    why = family == AF_INET6 && (errno == EAFNOSUPPORT || errno == EPROTONOSUPPORT)
              ? "this machine has no IPv6"
              : std::strerror(errno);
    return -1;
  }
  int one = 1;
  (void)fcntl(fd, F_SETFD, FD_CLOEXEC);
  // A restarted exporter binds again at once, past the last one's TIME_WAIT connections.
  (void)setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Taken by every accepted connection: without it the body, written after the headers, can
  // wait for the scraper's delayed acknowledgement.
  (void)setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (family == AF_INET6) {
    // [::]:PORT is IPv6 alone; 0.0.0.0:PORT may be given beside it.
    (void)setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
  }
  if (bind(fd, reinterpret_cast<const sockaddr *>(&address.address), address.length) != 0 ||
      listen(fd, SOMAXCONN) != 0) {
    int error = errno;
    why = error == EADDRINUSE ? "address already in use"
          : error == EADDRNOTAVAIL && family == AF_INET6
              ? "no such IPv6 address on this machine (has it IPv6 loopback?)"
          : error == EADDRNOTAVAIL ? "no such address on this machine"
                                   : std::strerror(error);
    close(fd);
    return -1;
  }
  return fd;
}

std::string bound_address(int socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
    return "?";
  }
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET6) {
    sockaddr_in6 six{};
    std::memcpy(&six, &address, sizeof six);
    inet_ntop(AF_INET6, &six.sin6_addr, text, sizeof text);
    return std::string("[") + text + "]:" + std::to_string(ntohs(six.sin6_port));
  }
  sockaddr_in four{};
  std::memcpy(&four, &address, sizeof four);
  inet_ntop(AF_INET, &four.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(four.sin_port));
}
