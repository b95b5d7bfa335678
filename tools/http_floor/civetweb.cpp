// The HTTP floor of a civetweb exporter: the bytes of the file given, served at /metrics by a
// static handler with the server options and response headers of prometheus-cpp's Exposer as
// the exporter starts it. Prints "port N" on standard error, serves until SIGTERM.
// Built by tools/exporter_cpu.py --floor civetweb: c++ -O2 civetweb.cpp -lcivetweb-cpp -lcivetweb
#include <CivetServer.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class Static : public CivetHandler {
public:
  explicit Static(std::string body) : body_(std::move(body)) {}
  bool handleGet(CivetServer * /*server*/, mg_connection *connection) override {
    mg_printf(connection,
              "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n"
              "Content-Length: %zu\r\n\r\n",
              body_.size());
    mg_write(connection, body_.data(), body_.size());
    return true;
  }

private:
  std::string body_;
};

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s BODY-FILE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  Static handler(std::string(std::istreambuf_iterator<char>(in), {}));
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  CivetServer server(std::vector<std::string>{"listening_ports", "127.0.0.1:0", "num_threads", "4",
                                              "enable_keep_alive", "yes", "tcp_nodelay", "1"});
  server.addHandler("/metrics", handler);
  std::vector<int> ports = server.getListeningPorts();
  std::fprintf(stderr, "port %d\n", ports.empty() ? -1 : ports[0]);
  int signal_number = 0;
  sigwait(&stop, &signal_number);
  return 0;
}
