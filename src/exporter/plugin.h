// The plugin as the exporter's child process: started with pipes on its standard input and
// output, in a process group of its own, its handshake read, one command line written and its
// one line read, each within a time limit; killed with everything it started, and reaped,
// when it fails.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// What the plugin writes to its standard error: read whenever the exporter waits for it, so
// that it never stops in a full pipe, and kept for the exporter's log a bounded few lines at
// a time, each cut to a bounded length, the rest counted.
struct PluginStderr {
  int fd = -1;                    // the read end of its standard error
  std::string partial;            // the start of a line not yet ended, at most a line's bound
  bool cut = false;               // the line under way is past the bound: the rest dropped
  std::vector<std::string> lines; // lines for the log, taken by the caller
  size_t left_out = 0;            // lines over the bound, not kept
  std::chrono::steady_clock::time_point window; // the start of the bound's current window
  unsigned in_window = 0;                       // lines kept in it
};

struct PluginProcess {
  pid_t pid = -1;      // also the id of its process group
  int to = -1;         // the write end of the plugin's standard input
  int from = -1;       // the read end of its standard output
  std::string pending; // bytes read from it that are not yet a whole line
  PluginStderr err;
  double ended_cpu_seconds = 0; // user and system time of the plugins reaped so far
};

// Why the plugin was given up; fault_word() names it as the reason label of the failure
// counter does.
enum class Fault {
  none,     // it answered
  start,    // it did not start, or its first line was not the handshake
  crash,    // it ended, or its pipes failed
  hang,     // no whole line within the time limit
  garbage,  // a line that is no answer: not a reply document, or too long
  protocol, // output nobody asked for: a second line for one command, or output between commands
};
const char *fault_word(Fault fault);

// The longest line taken from the plugin, its line feed included. The longest reply the
// plugin can write is 124,192 bytes: 512 sensors, each an HID name of 63 bytes that are all
// invalid UTF-8 (each written as U+FFFD, 3 bytes) with group null, c 150.00 (239 bytes and a
// comma); the six groups with their labels and notes, n 512; four fans whose speeds are
// floats of 39 digits and a sign; system_w 1000.00. Twice that, rounded to a power of two,
// leaves room for longer names or notes in a later release and keeps the buffer and its
// parse far below the exporter's memory bound.
constexpr size_t PLUGIN_MAX_LINE = size_t{256} * 1024;

// Starts PATH with the exporter's environment and reads its first line within TIMEOUT
// seconds. Fault::none with the running process and that line; otherwise Fault::start with
// the reason, nothing left running.
Fault plugin_start(PluginProcess &plugin, const std::string &path, double timeout,
                   std::string &line, std::string &why);

// Writes COMMAND (a whole line) and reads the one line that answers it within TIMEOUT
// seconds. Fault::none with the line (without its line feed); otherwise the fault and the
// reason. Output written before the command, or after its line, answers nothing: the plugin
// writes one line per command and nothing unasked.
Fault plugin_request(PluginProcess &plugin, const char *command, double timeout, std::string &line,
                     std::string &why);

// Kills the plugin's process group, reaps the plugin and closes its pipes; how it had ended,
// when it had ended of itself, goes into HOW ("" when it was still running).
void plugin_kill(PluginProcess &plugin, std::string &how);

// Reads what the plugin wrote to its standard error so far, without waiting.
void plugin_drain_stderr(PluginProcess &plugin);

// The plugin's standard error lines kept since the last call, and how many more were left
// out, for the log; the caller writes them once it holds no lock.
std::vector<std::string> plugin_stderr_lines(PluginProcess &plugin, size_t &left_out);

// Asks the plugin to quit, waits up to GRACE seconds for it to exit, then kills its group.
void plugin_quit(PluginProcess &plugin, double grace);
