// velmorin-temps-exporter: the plugin as a child process, its samples as Prometheus metrics.
#include "build_info.h"
#include "collector.h"
#include "http_metrics.h"
#include "info.h"
#include "listen.h"
#include "log.h"
#include "machine.h"
#include "options.h"
#include "process.h"
#include "server.h"
#include "web_config.h"

#include "version.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

// How long the log's last lines may take to be written when the exporter ends, seconds: a
// standard error nobody reads must not keep it from ending.
constexpr double LAST_LINES_WAIT = 1.0;

// Descriptors 0 to 2 open, on /dev/null where one was closed, before anything else is opened:
// else the first pipe or socket would take the closed one's number, and standard error would
// be written into the plugin's input or a client's connection.
int standard_descriptors_open() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) {
      continue;
    }
    int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd) {
      return 0; // a lower one was closed and is open now, so this cannot be
    }
  }
  return 1;
}

int ended(int status) {
  (void)log_flush(LAST_LINES_WAIT);
  return status;
}

// The listening sockets of every --listen, in their order; empty after a line on stderr.
std::vector<int> open_listeners(const Options &options) {
  std::vector<int> sockets;
  for (const std::string &text : options.listen) {
    ListenAddress address;
    std::string why;
    int fd = parse_listen(text, address) ? open_listener(address, why) : -1;
    if (fd < 0) {
      std::string message = "cannot listen on ";
      message.append(text).append(": ").append(why);
      log_error(message, {{"address", text}});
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
  if (!standard_descriptors_open()) {
    return 2;
  }
  Options options;
  std::string why;
  // The command line's own errors, before the log's format is known, as one plain line.
  switch (parse_options(argc, argv, options, why)) {
  case OPTIONS_RUN: break;
  case OPTIONS_HELP: std::fputs(usage_text().c_str(), stdout); return 0;
  case OPTIONS_VERSION: std::fputs(version_text().c_str(), stdout); return 0;
  default:
    std::fprintf(stderr, "velmorin-temps-exporter: %s (see --help)\n", why.c_str());
    return 2;
  }
  log_configure(options.log_level, options.log_json);
  ServerSettings server_settings;
  server_settings.telemetry_path = options.telemetry_path;
  if (!options.web_config.empty() &&
      !load_web_config(options.web_config, server_settings.web, why)) {
    log_error("cannot load the web configuration: " + why, {{"file", options.web_config}});
    return ended(2);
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
    return ended(2);
  }
  CollectorSettings settings;
  settings.plugin = options.plugin;
  settings.sample_timeout = options.sample_timeout;
  auto collector = std::make_shared<Collector>(settings);
  if (!collector->start(why)) {
    log_error("cannot start the plugin " + options.plugin + ": " + why,
              {{"plugin", options.plugin}});
    for (int fd : server_settings.listeners) {
      close(fd);
    }
    return ended(2);
  }
  log_debug("the plugin answered its handshake", {{"plugin", options.plugin}});

  // Which Mac this is and what the exporter is, read once, before the server listens, so
  // that the first scrape has them.
  std::string machine_why;
  auto machine = machine_labels(machine_why);
  if (!machine_why.empty()) {
    log_warn("the machine's names cannot be read: " + machine_why);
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
    log_error(why);
    return ended(2);
  }
  for (const std::string &address : bound) {
    log_info("Listening on",
             {{"address", address},
              {"url", std::string(scheme) + "://" + address + options.telemetry_path}});
  }

  int signal_number = 0;
  while (sigwait(&stop_signals, &signal_number) != 0 || signal_number == SIGHUP) {
    if (signal_number == SIGHUP) {
      collector->reload();
      signal_number = 0;
    }
  }
  log_info("stopping", {{"signal", std::to_string(signal_number)}});
  server.stop();
  collector->stop();
  return ended(0);
}
