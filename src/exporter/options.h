// The exporter's command line.
#pragma once

#include <string>

struct Options {
  std::string listen;          // ADDRESS:PORT, as the HTTP server takes it
  std::string plugin;          // the plugin's path
  double sample_timeout = 2.0; // seconds
};

enum { OPTIONS_RUN, OPTIONS_HELP, OPTIONS_VERSION, OPTIONS_BAD };

// The port the exporter listens on unless told otherwise.
constexpr int DEFAULT_PORT = 10070;

// Fills OPTIONS from the command line; OPTIONS_BAD with the reason in WHY.
int parse_options(int argc, char **argv, Options &options, std::string &why);

std::string usage_text();

// The folder of the running executable, "" when it cannot be found.
std::string own_folder();
