#include "options.h"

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

// ADDRESS:PORT with an IPv4 address or host name, or [IPv6]:PORT; the port a number from 0
// (any free port) to 65535. Nothing else: the HTTP server reads more forms than these (lists,
// a bare port on every interface, TLS), and an address is meant to be given in full.
int valid_listen(const std::string &text) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
    return 0;
  }
  std::string host = text.substr(0, colon);
  std::string port = text.substr(colon + 1);
  if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
      std::strtol(port.c_str(), nullptr, 10) > 65535) {
    return 0;
  }
  if (host.front() == '[') {
    return host.size() > 2 && host.back() == ']' &&
           host.find_first_not_of("0123456789abcdefABCDEF:.", 1) == host.size() - 1;
  }
  return host.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ.-") == std::string::npos;
}

int parse_seconds(const std::string &text, double &seconds) {
  if (text.empty()) {
    return 0;
  }
  char *end = nullptr;
  errno = 0;
  double value = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !(value >= 0.05 && value <= 60)) {
    return 0;
  }
  seconds = value;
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
  return "usage: velmorin-temps-exporter [--listen ADDRESS:PORT] [--plugin PATH]\n"
         "                               [--sample-timeout SECONDS]\n"
         "       velmorin-temps-exporter --help | --version\n"
         "\n"
         "Starts the velmorin-temps plugin as its child and serves one sample of it per\n"
         "scrape as Prometheus metrics at http://ADDRESS:PORT/metrics.\n"
         "\n"
         "  --listen ADDRESS:PORT     where to listen (default 127.0.0.1:" +
         std::to_string(DEFAULT_PORT) +
         "); 0.0.0.0:PORT for every\n"
         "                            interface, port 0 for any free one, [IPv6]:PORT for IPv6\n"
         "                            where the HTTP library was built with it\n"
         "  --plugin PATH             the plugin (default: velmorin-temps beside this program)\n"
         "  --sample-timeout SECONDS  the longest a sample may take (default 2, 0.05 to 60)\n"
         "  --help                    this text\n"
         "  --version                 the version\n";
}

int parse_options(int argc, char **argv, Options &options, std::string &why) {
  options.listen = "127.0.0.1:" + std::to_string(DEFAULT_PORT);
  options.plugin.clear();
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
    } else if (name == "--listen" || name == "--plugin" || name == "--sample-timeout") {
      if (i + 1 >= argc) {
        why = name + " needs a value";
        return OPTIONS_BAD;
      }
      value = argv[++i];
    }
    if (name == "--listen") {
      if (!valid_listen(value)) {
        why = "--listen takes ADDRESS:PORT or [IPv6]:PORT, not \"" + value + "\"";
        return OPTIONS_BAD;
      }
      options.listen = value;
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
