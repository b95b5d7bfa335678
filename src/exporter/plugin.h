// The plugin as the exporter's child process: started with pipes on its standard input and
// output, its handshake read, one command line written and its one line read, each within a
// time limit; killed and reaped when it fails.
#pragma once

#include <string>
#include <sys/types.h>

struct PluginProcess {
  pid_t pid = -1;
  int to = -1;         // the write end of the plugin's standard input
  int from = -1;       // the read end of its standard output
  std::string pending; // bytes read from it that are not yet a whole line
};

// The longest line taken from the plugin; a reply document stays far below it.
constexpr size_t PLUGIN_MAX_LINE = 1 << 20;

// Starts PATH with the exporter's environment and reads its first line within TIMEOUT
// seconds. 1 with the running process and that line; 0 with the reason, nothing left running.
int plugin_start(PluginProcess &plugin, const std::string &path, double timeout, std::string &line,
                 std::string &why);

// Writes COMMAND (a whole line) and reads the one line that answers it within TIMEOUT
// seconds. 1 with the line (without its line feed); 0 with the reason. A line followed by
// more output is no answer: the plugin writes one line per command.
int plugin_request(PluginProcess &plugin, const char *command, double timeout, std::string &line,
                   std::string &why);

// Kills and reaps the process and closes its pipes; how it had ended, when it had, goes into
// HOW ("" when it was still running).
void plugin_kill(PluginProcess &plugin, std::string &how);

// Asks the plugin to quit, waits up to GRACE seconds for it to exit, then kills it.
void plugin_quit(PluginProcess &plugin, double grace);
