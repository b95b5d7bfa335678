// velmorin-temps-exporter: the plugin as a child process, its samples as Prometheus metrics.
#include "build_info.h"
#include "collector.h"
#include "info.h"
#include "machine.h"
#include "options.h"
#include "process.h"

#include "version.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <prometheus/exposer.h>
#include <pthread.h>
#include <string>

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

  // A plugin that went away must not end the exporter in a write to its pipe. SIGINT and
  // SIGTERM are taken by the main thread alone, below; the server's threads, started after
  // this, inherit the mask, and the plugin gets an empty one.
  std::signal(SIGPIPE, SIG_IGN);
  // Started with SIGCHLD ignored, the system would reap the plugin itself, and a failed
  // plugin's end could not be told or waited for.
  std::signal(SIGCHLD, SIG_DFL);
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  CollectorSettings settings;
  settings.plugin = options.plugin;
  settings.sample_timeout = options.sample_timeout;
  auto collector = std::make_shared<Collector>(settings);
  if (!collector->start(why)) {
    std::fprintf(stderr, "velmorin-temps-exporter: cannot start the plugin %s: %s\n",
                 options.plugin.c_str(), why.c_str());
    return 2;
  }

  // Which Mac this is and what the exporter is, read once; then the process figures, a
  // Collectable of their own.
  std::string machine_why;
  auto machine = machine_labels(machine_why);
  if (!machine_why.empty()) {
    std::fprintf(stderr, "velmorin-temps-exporter: the machine's names cannot be read: %s\n",
                 machine_why.c_str());
  }

  // Prometheus keeps its connection to a target open from one scrape to the next; so does
  // the server, which spares each scrape a connection of its own. Without TCP_NODELAY the
  // body, written after the headers, can wait for the scraper's delayed acknowledgement.
  std::unique_ptr<prometheus::Exposer> exposer;
  try {
    exposer = std::make_unique<prometheus::Exposer>(
        std::vector<std::string>{"listening_ports", options.listen, "num_threads", "4",
                                 "enable_keep_alive", "yes", "tcp_nodelay", "1"});
  } catch (const std::exception &error) {
    collector->stop();
    std::fprintf(stderr, "velmorin-temps-exporter: cannot listen on %s: %s\n",
                 options.listen.c_str(), error.what());
    return 2;
  }
  exposer->RegisterCollectable(collector);
  // The server keeps weak references: these live until the end.
  std::vector<std::shared_ptr<prometheus::Collectable>> own = {
      std::make_shared<InfoCollector>("velmorin_temps_machine_info",
                                      "1, with the Mac's model identifier, chip and macOS version",
                                      machine),
      std::make_shared<InfoCollector>("velmorin_temps_build_info",
                                      "1, with the exporter's version, commit and compiler",
                                      build_labels()),
      std::make_shared<ProcessCollector>()};
  for (const auto &collectable : own) {
    exposer->RegisterCollectable(collectable);
  }
  std::vector<int> ports = exposer->GetListeningPorts();
  std::fprintf(stderr, "velmorin-temps-exporter: serving /metrics on %s, port %d\n",
               options.listen.c_str(), ports.empty() ? -1 : ports[0]);

  int signal_number = 0;
  while (sigwait(&stop_signals, &signal_number) != 0) {
  }
  exposer.reset();
  collector->stop();
  return 0;
}
