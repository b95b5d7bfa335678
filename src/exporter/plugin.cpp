#include "plugin.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__APPLE__)
extern char **environ; // glibc declares it in <unistd.h>, macOS nowhere
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A pipe whose two ends are closed in every program the exporter starts, the plugin's own
// ends included: posix_spawn's dup2 gives the plugin copies without the flag.
int cloexec_pipe(int fds[2]) {
#if defined(__APPLE__)
  if (pipe(fds) != 0) {
    return 0;
  }
  for (int i = 0; i < 2; i++) {
    if (fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0) {
      close(fds[0]);
      close(fds[1]);
      return 0;
    }
  }
  return 1;
#else
  return pipe2(fds, O_CLOEXEC) == 0;
#endif
}

void close_fd(int &fd) {
  if (fd >= 0) {
    close(fd);
    fd = -1;
  }
}

std::string errno_text(const char *what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

std::string status_text(int status) {
  if (WIFEXITED(status)) {
    return "exited with status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    return "killed by signal " + std::to_string(WTERMSIG(status));
  }
  return "stopped";
}

// Whether the plugin itself has ended, without reaping it: until it is reaped its pid stays
// the id of its process group, and the group stays the exporter's to kill.
bool leader_ended(pid_t pid) {
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// How often a wait for output looks whether the plugin has ended: a process it started may
// hold its output open after it, so that the output never ends.
constexpr int LEADER_CHECK_MS = 50;

// The plugin's standard error in the log: lines of at most this many bytes, at most so many
// in each window of so many seconds. A plugin that writes a lot cannot fill the log, and the
// bytes past the bounds cost a read and nothing else.
constexpr size_t STDERR_LINE_BYTES = 512;
constexpr unsigned STDERR_LINES = 20;
constexpr auto STDERR_WINDOW = std::chrono::seconds(10);
// The most read from it in one go without waiting: a plugin that writes without end cannot
// keep a caller reading.
constexpr size_t STDERR_READ_BYTES = size_t{1} << 20;

void stderr_line(PluginStderr &err) {
  Clock::time_point now = Clock::now();
  if (now - err.window >= STDERR_WINDOW) {
    err.window = now;
    err.in_window = 0;
  }
  if (err.in_window < STDERR_LINES) {
    err.in_window++;
    err.lines.push_back(err.partial + (err.cut ? " [cut]" : ""));
  } else {
    err.left_out++;
  }
  err.partial.clear();
  err.cut = false;
}

void stderr_bytes(PluginStderr &err, const char *bytes, size_t length) {
  for (size_t i = 0; i < length; i++) {
    if (bytes[i] == '\n') {
      stderr_line(err);
    } else if (err.partial.size() < STDERR_LINE_BYTES) {
      err.partial.push_back(bytes[i]);
    } else {
      err.cut = true;
    }
  }
}

// Reads the plugin's standard error without waiting, up to STDERR_READ_BYTES; at its end, the
// last line is kept and the pipe closed.
void drain_stderr(PluginStderr &err) {
  size_t total = 0;
  while (err.fd >= 0 && total < STDERR_READ_BYTES) {
    char buffer[65536];
    ssize_t got = read(err.fd, buffer, sizeof buffer);
    if (got > 0) {
      stderr_bytes(err, buffer, static_cast<size_t>(got));
      total += static_cast<size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      if (!err.partial.empty() || err.cut) {
        stderr_line(err);
      }
      close(err.fd);
      err.fd = -1;
    }
  }
}

// Reads up to and including the next line feed before DEADLINE. The line goes into LINE
// without its line feed; anything after it means the plugin wrote more than one line. No more
// than PLUGIN_MAX_LINE bytes are ever held.
Fault read_line(PluginProcess &plugin, Clock::time_point deadline, std::string &line,
                std::string &why) {
  size_t searched = 0;
  for (;;) {
    size_t end = plugin.pending.find('\n', searched);
    if (end != std::string::npos) {
      if (end + 1 != plugin.pending.size()) {
        why = "more than one line for one command";
        return Fault::protocol;
      }
      plugin.pending.pop_back();
      line.swap(plugin.pending);
      plugin.pending.clear();
      return Fault::none;
    }
    searched = plugin.pending.size();
    if (searched >= PLUGIN_MAX_LINE) {
      why = "a line longer than " + std::to_string(PLUGIN_MAX_LINE) + " bytes";
      return Fault::garbage;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      why = "no answer within the time limit";
      return Fault::hang;
    }
    pollfd polled[2] = {{plugin.from, POLLIN, 0}, {plugin.err.fd, POLLIN, 0}};
    int ready =
        poll(polled, 2, static_cast<int>(std::min<long long>(left.count(), LEADER_CHECK_MS)));
    if (ready > 0 && polled[1].revents != 0) {
      drain_stderr(plugin.err);
      if (polled[0].revents == 0) {
        continue;
      }
    }
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      why = errno_text("poll", errno);
      return Fault::crash;
    }
    if (ready == 0) {
      if (leader_ended(plugin.pid)) {
        why = "the plugin ended, its output held open by a process it started";
        return Fault::crash;
      }
      continue; // the deadline is checked above
    }
    char buffer[65536];
    size_t room = std::min(sizeof buffer, PLUGIN_MAX_LINE - plugin.pending.size());
    ssize_t got = read(plugin.from, buffer, room);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) {
        continue;
      }
      why = errno_text("read", errno);
      return Fault::crash;
    }
    if (got == 0) {
      why = plugin.pending.empty() ? "end of output" : "end of output within a line";
      return Fault::crash;
    }
    plugin.pending.append(buffer, static_cast<size_t>(got));
  }
}

// Output the plugin wrote after its last answer: nothing asked for it. Its output ending
// there is a crash between two commands.
Fault unasked_output(PluginProcess &plugin, std::string &why) {
  drain_stderr(plugin.err);
  pollfd p = {plugin.from, POLLIN, 0};
  int ready = 0;
  while ((ready = poll(&p, 1, 0)) < 0 && errno == EINTR) {
  }
  if (ready < 0) {
    why = errno_text("poll", errno);
    return Fault::crash;
  }
  if (ready == 0) {
    return Fault::none;
  }
  char byte = 0;
  ssize_t got = 0;
  while ((got = read(plugin.from, &byte, 1)) < 0 && errno == EINTR) {
  }
  if (got > 0) {
    why = "output that answers no command";
    return Fault::protocol;
  }
  why = got == 0 ? "end of output" : errno_text("read", errno);
  return Fault::crash;
}

double seconds_of(const timeval &t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

Clock::time_point after(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

const char *fault_word(Fault fault) {
  switch (fault) {
  case Fault::none: return "none";
  case Fault::start: return "start";
  case Fault::crash: return "crash";
  case Fault::hang: return "hang";
  case Fault::garbage: return "garbage";
  case Fault::protocol: return "protocol";
  }
  return "none";
}

Fault plugin_start(PluginProcess &plugin, const std::string &path, double timeout,
                   std::string &line, std::string &why) {
  int in[2];
  int out[2];
  int err[2];
  if (!cloexec_pipe(in)) {
    why = errno_text("pipe", errno);
    return Fault::start;
  }
  if (!cloexec_pipe(out)) {
    why = errno_text("pipe", errno);
    close(in[0]);
    close(in[1]);
    return Fault::start;
  }
  if (!cloexec_pipe(err)) {
    why = errno_text("pipe", errno);
    for (int fd : {in[0], in[1], out[0], out[1]}) {
      close(fd);
    }
    return Fault::start;
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // Its standard error is a pipe of the exporter's, not the exporter's own: what it writes
  // there reaches the log bounded, and cannot stall on a standard error nobody reads.
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // Nothing else open goes to the plugin, whatever the exporter itself inherited.
#if defined(__APPLE__)
  short spawn_flags = POSIX_SPAWN_CLOEXEC_DEFAULT;
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  short spawn_flags = 0;
#else
  short spawn_flags = 0; // only the exporter's own descriptors, all close-on-exec, are kept out
#endif
  // The plugin gets the signals as a host's child should: SIGPIPE, which the exporter
  // ignores, and any signal the exporter was started with ignored (a shell's background job
  // ignores SIGINT and SIGQUIT) back to their defaults, and no signal blocked.
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal_number : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) {
    sigaddset(&defaults, signal_number);
  }
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A process group of its own (its id the plugin's pid), so that whatever it starts is
  // killed with it; nor does a terminal's ^C reach it but through the exporter's quit.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, spawn_flags | POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::string program = path;
  char *argv[] = {program.data(), nullptr};
  pid_t pid = -1;
  int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (error != 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    why = std::strerror(error);
    return Fault::start;
  }

  plugin.pid = pid;
  plugin.to = in[1];
  plugin.from = out[0];
  plugin.err.fd = err[0];
  plugin.pending.clear();
  int err_flags = fcntl(plugin.err.fd, F_GETFL);
  if (err_flags >= 0) {
    (void)fcntl(plugin.err.fd, F_SETFL, err_flags | O_NONBLOCK);
  }
  // A plugin that stops reading must not stop the exporter in a write.
  int flags = fcntl(plugin.to, F_GETFL);
  if (flags < 0 || fcntl(plugin.to, F_SETFL, flags | O_NONBLOCK) != 0) {
    why = errno_text("fcntl", errno);
  } else if (read_line(plugin, after(timeout), line, why) == Fault::none) {
    return Fault::none;
  }
  std::string how;
  plugin_kill(plugin, how);
  if (!how.empty()) {
    why += " (the plugin " + how + ")";
  }
  return Fault::start;
}

Fault plugin_request(PluginProcess &plugin, const char *command, double timeout, std::string &line,
                     std::string &why) {
  Fault fault = unasked_output(plugin, why);
  if (fault != Fault::none) {
    return fault;
  }
  size_t length = std::strlen(command);
  size_t done = 0;
  while (done < length) {
    ssize_t wrote = write(plugin.to, command + done, length - done);
    if (wrote < 0) {
      if (errno == EINTR) {
        continue;
      }
      why = errno_text("write", errno);
      return Fault::crash;
    }
    done += static_cast<size_t>(wrote);
  }
  return read_line(plugin, after(timeout), line, why);
}

void plugin_kill(PluginProcess &plugin, std::string &how) {
  how.clear();
  if (plugin.pid > 0) {
    // Not reaped yet, so the group's id is still this plugin's: nobody else can have it. A
    // plugin whose output has just ended may be on its way out already (a crash closes its
    // output as it ends), and then its own end is what reaping tells, not the kill.
    kill(-plugin.pid, SIGKILL);
    int status = 0;
    pid_t ended = 0;
    rusage usage{};
    while ((ended = wait4(plugin.pid, &status, 0, &usage)) < 0 && errno == EINTR) {
    }
    if (ended == plugin.pid) {
      plugin.ended_cpu_seconds += seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
      if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        how = status_text(status);
      }
    }
  }
  plugin.pid = -1;
  close_fd(plugin.to);
  close_fd(plugin.from);
  drain_stderr(plugin.err);
  close_fd(plugin.err.fd);
  plugin.err.partial.clear();
  plugin.err.cut = false;
  plugin.pending.clear();
}

void plugin_drain_stderr(PluginProcess &plugin) { drain_stderr(plugin.err); }

std::vector<std::string> plugin_stderr_lines(PluginProcess &plugin, size_t &left_out) {
  std::vector<std::string> lines;
  lines.swap(plugin.err.lines);
  left_out = plugin.err.left_out;
  plugin.err.left_out = 0;
  return lines;
}

void plugin_quit(PluginProcess &plugin, double grace) {
  if (plugin.pid <= 0) {
    return;
  }
  // A plugin that does not read its input any more gets no quit; the kill below ends it.
  ssize_t wrote = write(plugin.to, "quit\n", 5);
  (void)wrote;
  close_fd(plugin.to);
  Clock::time_point deadline = after(grace);
  while (Clock::now() < deadline && !leader_ended(plugin.pid)) {
    usleep(10000);
  }
  std::string how;
  plugin_kill(plugin, how);
}
