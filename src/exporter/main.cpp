// velmorin-temps-exporter: the plugin as a child process, its samples as Prometheus metrics.
#include "build_info.h"
#include "collector.h"
#include "http_metrics.h"
#include "info.h"
#include "listen.h"
#include "machine.h"
#include "options.h"
#include "process.h"
#include "server.h"
#include "web_config.h"

#include "version.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

// The listening sockets of every --listen, in their order; empty after a line on stderr.
std::vector<int> open_listeners(const Options &options) {
  std::vector<int> sockets;
  for (const std::string &text : options.listen) {
    ListenAddress address;
    std::string why;
    int fd = parse_listen(text, address) ? open_listener(address, why) : -1;
    if (fd < 0) {
      std::fprintf(stderr, "velmorin-temps-exporter: cannot listen on %s: %s\n", text.c_str(),
                   why.c_str());
      for (int open : sockets) {
        close(open);
      }
      return {};
    }
    sockets.push_back(fd);
  }
  return sockets;
}

} // namespace

int main(int argc, char **argv) {
  Options options;
  std::string why;
  switch (parse_options(argc, argv, options, why)) {
  case OPTIONS_RUN: break;
  case OPTIONS_HELP: std::fputs(usage_text().c_str(), stdout); return 0;
  case OPTIONS_VERSION:
    std::printf("velmorin-temps-exporter %s\n", VELMORIN_TEMPS_VERSION);
    return 0;
  default:
    std::fprintf(stderr, "velmorin-temps-exporter: %s (see --help)\n", why.c_str());
    return 2;
  }
  ServerSettings server_settings;
  if (!options.web_config.empty() &&
      !load_web_config(options.web_config, server_settings.web, why)) {
    std::fprintf(stderr, "velmorin-temps-exporter: %s\n", why.c_str());
    return 2;
  }

  // A plugin that went away must not end the exporter in a write to its pipe. SIGINT,
  // SIGTERM and SIGHUP are taken by the main thread alone, below; the server's threads,
  // started after this, inherit the mask, and the plugin gets an empty one.
  std::signal(SIGPIPE, SIG_IGN);
  // Started with SIGCHLD ignored, the system would reap the plugin itself, and a failed
  // plugin's end could not be told or waited for.
  std::signal(SIGCHLD, SIG_DFL);
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGHUP); // a reload: the plugin restarted, the server kept
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  // Each held connection is a descriptor: as many as the hard limit allows.
  unsigned descriptors = raise_descriptor_limit();
  server_settings.listeners = open_listeners(options);
  if (server_settings.listeners.empty()) {
    return 2;
  }
  CollectorSettings settings;
  settings.plugin = options.plugin;
  settings.sample_timeout = options.sample_timeout;
  auto collector = std::make_shared<Collector>(settings);
  if (!collector->start(why)) {
    std::fprintf(stderr, "velmorin-temps-exporter: cannot start the plugin %s: %s\n",
                 options.plugin.c_str(), why.c_str());
    for (int fd : server_settings.listeners) {
      close(fd);
    }
    return 2;
  }

  // Which Mac this is and what the exporter is, read once, before the server listens, so
  // that the first scrape has them.
  std::string machine_why;
  auto machine = machine_labels(machine_why);
  if (!machine_why.empty()) {
    std::fprintf(stderr, "velmorin-temps-exporter: the machine's names cannot be read: %s\n",
                 machine_why.c_str());
  }

  // What /metrics serves, in order: the plugin's families and health, then the exporter's
  // own. --web.disable-exporter-metrics leaves out the HTTP families (and the process ones
  // added beside them), as node_exporter's leaves out promhttp_* and process_*.
  auto http_metrics = std::make_shared<HttpMetrics>();
  server_settings.collectables = {
      collector,
      std::make_shared<InfoCollector>("velmorin_temps_machine_info",
                                      "1, with the Mac's model identifier, chip and macOS version",
                                      machine),
      std::make_shared<InfoCollector>("velmorin_temps_build_info",
                                      "1, with the exporter's version, commit and compiler",
                                      build_labels())};
  if (!options.disable_exporter_metrics) {
    server_settings.collectables.push_back(http_metrics);
    server_settings.collectables.push_back(std::make_shared<ProcessCollector>());
  }
  server_settings.metrics = http_metrics;
  server_settings.max_requests = options.max_requests;
  server_settings.max_connections = connections_for(descriptors, server_settings.listeners.size());

  std::vector<std::string> bound;
  for (int fd : server_settings.listeners) {
    bound.push_back(bound_address(fd));
  }
  const char *scheme = server_settings.web.cert_pem.empty() ? "http" : "https";
  Server server;
  if (!server.start(std::move(server_settings), why)) {
    collector->stop();
    std::fprintf(stderr, "velmorin-temps-exporter: %s\n", why.c_str());
    return 2;
  }
  for (const std::string &address : bound) {
    std::fprintf(stderr, "velmorin-temps-exporter: serving %s://%s/metrics\n", scheme,
                 address.c_str());
  }

  int signal_number = 0;
  while (sigwait(&stop_signals, &signal_number) != 0 || signal_number == SIGHUP) {
    if (signal_number == SIGHUP) {
      collector->reload();
      signal_number = 0;
    }
  }
  server.stop();
  collector->stop();
  return 0;
}
