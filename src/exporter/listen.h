// The addresses the exporter listens on: parsed as the operating system reads them, bound
// here, and handed to the HTTP server as listening sockets.
#pragma once

#include <string>
#include <sys/socket.h>

struct ListenAddress {
  sockaddr_storage address{};
  socklen_t length = 0;
};

// ADDRESS:PORT with a numeric IPv4 address, or [IPv6]:PORT; the port 0 (the kernel's choice)
// to 65535 in plain decimal. 1 and the address; 0 for anything else.
int parse_listen(const std::string &text, ListenAddress &out);

// A listening TCP socket bound to ADDRESS, or -1 with the reason in WHY.
int open_listener(const ListenAddress &address, std::string &why);

// The address and port a socket is bound to, as 127.0.0.1:PORT or [::1]:PORT.
std::string bound_address(int socket);
