#include "plugin.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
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

// Reads up to and including the next line feed before DEADLINE. The line goes into LINE
// without its line feed; anything after it means the plugin wrote more than one line.
int read_line(PluginProcess &plugin, Clock::time_point deadline, std::string &line,
              std::string &why) {
  for (;;) {
    size_t end = plugin.pending.find('\n');
    if (end != std::string::npos) {
      if (end + 1 != plugin.pending.size()) {
        why = "more than one line for one command";
        return 0;
      }
      plugin.pending.pop_back();
      line.swap(plugin.pending);
      plugin.pending.clear();
      return 1;
    }
    if (plugin.pending.size() > PLUGIN_MAX_LINE) {
      why = "a line longer than " + std::to_string(PLUGIN_MAX_LINE) + " bytes";
      return 0;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      why = "no answer within the time limit";
      return 0;
    }
    pollfd p = {plugin.from, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      why = errno_text("poll", errno);
      return 0;
    }
    if (ready == 0) {
      continue; // the deadline is checked above
    }
    char buffer[65536];
    ssize_t got = read(plugin.from, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) {
        continue;
      }
      why = errno_text("read", errno);
      return 0;
    }
    if (got == 0) {
      why = plugin.pending.empty() ? "end of output" : "end of output within a line";
      return 0;
    }
    plugin.pending.append(buffer, static_cast<size_t>(got));
  }
}

Clock::time_point after(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

int plugin_start(PluginProcess &plugin, const std::string &path, double timeout, std::string &line,
                 std::string &why) {
  int in[2];
  int out[2];
  if (!cloexec_pipe(in)) {
    why = errno_text("pipe", errno);
    return 0;
  }
  if (!cloexec_pipe(out)) {
    why = errno_text("pipe", errno);
    close(in[0]);
    close(in[1]);
    return 0;
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // Nothing else open goes to the plugin, whatever the exporter itself inherited.
#if defined(__APPLE__)
  posix_spawn_file_actions_addinherit_np(&actions, STDERR_FILENO);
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
  posix_spawnattr_setflags(&attributes,
                           spawn_flags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = path;
  char *argv[] = {program.data(), nullptr};
  pid_t pid = -1;
  int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in[0]);
  close(out[1]);
  if (error != 0) {
    close(in[1]);
    close(out[0]);
    why = std::strerror(error);
    return 0;
  }

  plugin.pid = pid;
  plugin.to = in[1];
  plugin.from = out[0];
  plugin.pending.clear();
  // A plugin that stops reading must not stop the exporter in a write.
  int flags = fcntl(plugin.to, F_GETFL);
  if (flags < 0 || fcntl(plugin.to, F_SETFL, flags | O_NONBLOCK) != 0) {
    why = errno_text("fcntl", errno);
  } else if (read_line(plugin, after(timeout), line, why)) {
    return 1;
  }
  std::string how;
  plugin_kill(plugin, how);
  if (!how.empty()) {
    why += " (the plugin " + how + ")";
  }
  return 0;
}

int plugin_request(PluginProcess &plugin, const char *command, double timeout, std::string &line,
                   std::string &why) {
  if (!plugin.pending.empty()) {
    why = "output that answers no command";
    return 0;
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
      return 0;
    }
    done += static_cast<size_t>(wrote);
  }
  return read_line(plugin, after(timeout), line, why);
}

void plugin_kill(PluginProcess &plugin, std::string &how) {
  how.clear();
  if (plugin.pid > 0) {
    int status = 0;
    pid_t ended = waitpid(plugin.pid, &status, WNOHANG);
    if (ended == plugin.pid) {
      how = status_text(status);
    } else if (ended == 0) {
      // Still running, so the pid is still this child's: nobody else can have it. A plugin
      // whose output has just ended may be on its way out already (a crash closes its output
      // as it ends), and then its own end is what reaping tells, not the kill.
      kill(plugin.pid, SIGKILL);
      while ((ended = waitpid(plugin.pid, &status, 0)) < 0 && errno == EINTR) {
      }
      if (ended == plugin.pid && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        how = status_text(status);
      }
    }
    // ended < 0: no such child any more (reaped elsewhere), so nothing to signal.
  }
  plugin.pid = -1;
  close_fd(plugin.to);
  close_fd(plugin.from);
  plugin.pending.clear();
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
  while (Clock::now() < deadline) {
    int status = 0;
    pid_t ended = waitpid(plugin.pid, &status, WNOHANG);
    if (ended == plugin.pid || (ended < 0 && errno != EINTR)) {
      plugin.pid = -1;
      break;
    }
    usleep(10000);
  }
  std::string how;
  plugin_kill(plugin, how);
}
