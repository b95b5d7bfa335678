// The exporter's command line.
#pragma once

#include "log.h"

#include <string>
#include <vector>

struct Options {
  std::vector<std::string> listen; // ADDRESS:PORT each, checked by parse_listen (listen.h)
  std::string telemetry_path = "/metrics";
  std::string plugin;          // the plugin's path
  double sample_timeout = 2.0; // seconds
  int max_requests = 40;       // scrapes served at once; 0: no limit
  std::string web_config;      // the web configuration file, "" for plain HTTP
  bool disable_exporter_metrics = false;
  LogLevel log_level = LogLevel::info;
  int log_json = 0;
};

enum { OPTIONS_RUN, OPTIONS_HELP, OPTIONS_VERSION, OPTIONS_BAD };

// The port the exporter listens on unless told otherwise.
constexpr int DEFAULT_PORT = 10070;
// The longest --sample-timeout, seconds. Prometheus's scrape_timeout may not exceed the
// scrape interval, and intervals beyond a minute are rare (its own default is 1 minute): a
// sample that may take longer could never reach such a Prometheus, and a plugin that needs
// that long is one in trouble.
constexpr double LONGEST_SAMPLE_TIMEOUT = 60;
constexpr double SHORTEST_SAMPLE_TIMEOUT = 0.05;

// Fills OPTIONS from the command line; OPTIONS_BAD with the reason in WHY.
int parse_options(int argc, char **argv, Options &options, std::string &why);

std::string usage_text();

// The folder of the running executable, "" when it cannot be found.
std::string own_folder();
