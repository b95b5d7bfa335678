#include "options.h"

#include "listen.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace {

int parse_seconds(const std::string &text, double &seconds) {
  if (text.empty()) {
    return 0;
  }
  char *end = nullptr;
  errno = 0;
  double value = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' ||
      !(value >= SHORTEST_SAMPLE_TIMEOUT && value <= LONGEST_SAMPLE_TIMEOUT)) {
    return 0;
  }
  seconds = value;
  return 1;
}

// A count in plain decimal, 0 to 1,000,000.
int parse_count(const std::string &text, int &count) {
  if (text.empty() || text.size() > 7 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > 1000000) {
    return 0;
  }
  count = static_cast<int>(value);
  return 1;
}

int takes_value(const std::string &name) {
  return name == "--web.listen-address" || name == "--listen" || name == "--plugin" ||
         name == "--sample-timeout" || name == "--web.max-requests" ||
         name == "--web.config.file" || name == "--web.telemetry-path" || name == "--log.level" ||
         name == "--log.format";
}

// A path of the exporter's own, as a client sends it: "/" and then printable ASCII without
// blanks, "?", "#" or "%", since the path is matched as sent (no %-decoding, no query), nor
// any of "'<>&, since the landing page links to it as it is. "/" alone is the landing page's.
int telemetry_path_ok(const std::string &path) {
  if (path.size() < 2 || path.size() > 256 || path[0] != '/') {
    return 0;
  }
  for (char c : path) {
    if (c <= ' ' || c > '~' || std::strchr("?#%\"'<>&", c) != nullptr) {
      return 0;
    }
  }
  return 1;
}

} // namespace

std::string own_folder() {
  char path[PATH_MAX + 1];
#if defined(__APPLE__)
  uint32_t size = sizeof path;
  char found[PATH_MAX + 1];
  if (_NSGetExecutablePath(found, &size) != 0 || realpath(found, path) == nullptr) {
    return "";
  }
#else
  ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
  if (length <= 0) {
    return "";
  }
  path[length] = '\0';
#endif
  std::string folder(path);
  size_t slash = folder.rfind('/');
  return slash == std::string::npos ? "" : folder.substr(0, slash);
}

std::string usage_text() {
  return "usage: velmorin-temps-exporter [--web.listen-address ADDRESS:PORT]...\n"
         "           [--web.telemetry-path PATH] [--plugin PATH] [--sample-timeout SECONDS]\n"
         "           [--web.max-requests N] [--web.config.file FILE]\n"
         "           [--web.disable-exporter-metrics] [--log.level LEVEL]\n"
         "           [--log.format FORMAT]\n"
         "       velmorin-temps-exporter --help | --version\n"
         "\n"
         "Starts the velmorin-temps plugin as its child and serves one sample of it per\n"
         "scrape as Prometheus metrics at http://ADDRESS:PORT/metrics.\n"
         "\n"
         "  --web.listen-address ADDRESS:PORT\n"
         "                            where to listen (default 127.0.0.1:" +
         std::to_string(DEFAULT_PORT) +
         "); a numeric\n"
         "                            IPv4 address or [IPv6], port 0 for any free one;\n"
         "                            0.0.0.0 for every interface; may be repeated;\n"
         "                            --listen is its other name\n"
         "  --web.telemetry-path PATH where the metrics are served (default /metrics)\n"
         "  --plugin PATH             the plugin (default: velmorin-temps beside this\n"
         "                            program)\n"
         "  --sample-timeout SECONDS  the most a sample may take (default 2, 0.05 to 60)\n"
         "  --web.max-requests N      scrapes served at once, more get 503 (default 40;\n"
         "                            0: no limit)\n"
         "  --web.config.file FILE    TLS and basic authentication, in the Prometheus\n"
         "                            exporter-toolkit's web configuration format\n"
         "  --web.disable-exporter-metrics\n"
         "                            leave out the exporter's HTTP and process metrics\n"
         "  --log.level LEVEL         the least level logged: debug, info (default), warn,\n"
         "                            error\n"
         "  --log.format FORMAT       logfmt (default) or json, on standard error\n"
         "  --help                    this text\n"
         "  --version                 the version\n";
}

int parse_options(int argc, char **argv, Options &options, std::string &why) {
  options = Options{};
  for (int i = 1; i < argc; i++) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      return OPTIONS_HELP;
    }
    if (arg == "--version") {
      return OPTIONS_VERSION;
    }
    std::string name(arg);
    std::string value;
    size_t equals = name.find('=');
    if (equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    } else if (takes_value(name)) {
      if (i + 1 >= argc) {
        why = name + " needs a value";
        return OPTIONS_BAD;
      }
      value = argv[++i];
    }
    if (name == "--web.listen-address" || name == "--listen") {
      ListenAddress address;
      if (!parse_listen(value, address)) {
        why = name;
        why.append(" takes IPV4:PORT or [IPV6]:PORT with a port from 0 to 65535, not \"")
            .append(value)
            .append("\"");
        return OPTIONS_BAD;
      }
      options.listen.push_back(value);
    } else if (name == "--web.telemetry-path") {
      if (!telemetry_path_ok(value)) {
        why = "--web.telemetry-path takes a path from / of printable ASCII without blanks, "
              "?, #, %, \", ', <, > or &, not \"" +
              value + "\"";
        return OPTIONS_BAD;
      }
      options.telemetry_path = value;
    } else if (name == "--log.level") {
      if (!log_level_from(value, options.log_level)) {
        why = "--log.level takes debug, info, warn or error, not \"" + value + "\"";
        return OPTIONS_BAD;
      }
    } else if (name == "--log.format") {
      if (!log_format_from(value, options.log_json)) {
        why = "--log.format takes logfmt or json, not \"" + value + "\"";
        return OPTIONS_BAD;
      }
    } else if (name == "--web.max-requests") {
      if (!parse_count(value, options.max_requests)) {
        why = "--web.max-requests takes a count from 0 to 1000000, not \"" + value + "\"";
        return OPTIONS_BAD;
      }
    } else if (name == "--web.config.file") {
      if (value.empty()) {
        why = "--web.config.file needs a path";
        return OPTIONS_BAD;
      }
      options.web_config = value;
    } else if (arg == "--web.disable-exporter-metrics") {
      options.disable_exporter_metrics = true;
    } else if (name == "--plugin") {
      if (value.empty()) {
        why = "--plugin needs a path";
        return OPTIONS_BAD;
      }
      options.plugin = value;
    } else if (name == "--sample-timeout") {
      if (!parse_seconds(value, options.sample_timeout)) {
        why = "--sample-timeout takes seconds from 0.05 to 60, not \"" + value + "\"";
        return OPTIONS_BAD;
      }
    } else {
      why = "unknown argument \"" + std::string(arg) + "\"";
      return OPTIONS_BAD;
    }
  }
  if (options.listen.empty()) {
    options.listen.push_back("127.0.0.1:" + std::to_string(DEFAULT_PORT));
  }
  if (options.plugin.empty()) {
    std::string folder = own_folder();
    if (folder.empty()) {
      why = "cannot find the folder of this program; give --plugin";
      return OPTIONS_BAD;
    }
    options.plugin = folder + "/velmorin-temps";
  }
  return OPTIONS_RUN;
}
