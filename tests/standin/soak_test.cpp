// Soak: many sample cycles on the real-dump profile (macbook-air-m2.profile), in-process and
// through the executable. Resident memory, open file descriptors and live CF objects must be
// the same after the last cycle as after the first, and every reply must pass reply_check.
// VT_SOAK_CYCLES sets the number of cycles (default 20,000; `make soak` runs 100,000). Each
// test prints its figures on a line beginning with "soak:".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#if defined(__APPLE__)
#include <libproc.h>
#else
#include <sys/syscall.h>
#endif
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "boot.h"
#include "json_check.h"
#include "support.h"

static long soak_cycles() {
  const char *text = getenv("VT_SOAK_CYCLES");
  long n = text != nullptr ? strtol(text, nullptr, 10) : 0;
  return n > 1 ? n : 20000;
}

static double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

#if defined(__APPLE__)
// macOS has no /proc: the kernel's task and file-descriptor records of the process, into
// buffers on the stack. pid is "self" or a process id in decimal.
static int pid_of(const char *pid) {
  return strcmp(pid, "self") == 0 ? (int)getpid() : (int)strtol(pid, nullptr, 10);
}

// Resident set of a process in KiB; -1 if unreadable.
static long rss_kib(const char *pid) {
  proc_taskinfo info;
  if (proc_pidinfo(pid_of(pid), PROC_PIDTASKINFO, 0, &info, sizeof info) != (int)sizeof info)
    return -1;
  return (long)(info.pti_resident_size / 1024);
}

// Open file descriptors of a process (at most 256 are counted); -1 if unreadable.
static long open_fds(const char *pid) {
  proc_fdinfo fds[256];
  int bytes = proc_pidinfo(pid_of(pid), PROC_PIDLISTFDS, 0, fds, sizeof fds);
  if (bytes <= 0)
    return -1;
  return bytes / (int)PROC_PIDLISTFD_SIZE;
}
#else
// The figures are read with open, read and getdents64 into buffers on the stack: no stdio,
// no malloc, so that measuring does not itself move the resident set.

// Resident set of a process in KiB, from /proc/PID/statm; -1 if unreadable.
static long rss_kib(const char *pid) {
  char path[64], text[256];
  snprintf(path, sizeof path, "/proc/%s/statm", pid);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0)
    return -1;
  text[n] = '\0';
  char *end = nullptr;
  strtol(text, &end, 10); // total size; the resident pages follow
  long resident = strtol(end, &end, 10);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Open file descriptors of a process: the entries of /proc/PID/fd (the one this count opens
// for the directory of its own process is not counted).
static long open_fds(const char *pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%s/fd", pid);
  int dir = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    return -1;
  long n = 0;
  alignas(8) char buf[8192];
  for (;;) {
    long got = syscall(SYS_getdents64, dir, buf, sizeof buf);
    if (got <= 0)
      break;
    for (long at = 0; at < got;) {
      const char *name = buf + at + 19; // d_name of struct linux_dirent64
      unsigned short reclen;
      memcpy(&reclen, buf + at + 16, sizeof reclen);
      n += name[0] != '.';
      at += reclen;
    }
  }
  close(dir);
  return strcmp(pid, "self") == 0 ? n - 1 : n;
}
#endif

struct Figures {
  long rss, fds, live;
};

TEST(Soak, InProcessResourcesStayConstant) {
  const long cycles = soak_cycles();
  standin_reset();
  forget_sources();
  char err[512];
  ASSERT_TRUE(standin_load_file(profile_path("macbook-air-m2.profile").c_str(), err, sizeof err))
      << err;
  hid_open();
  smc_open();
  if (smc != 0)
    smc_discover_keys();
  ASSERT_GT(nSmcKeys, 0);

  // The replies go to a fixed buffer, rewound every cycle.
  static char buf[1 << 20];
  FILE *memory = fmemopen(buf, sizeof buf, "w");
  ASSERT_NE(memory, nullptr);
  FILE *saved = stdout;
  Figures first = {}, last = {};
  long badCycle = -1;
  char why[256] = "";
  std::string badReply;
  // Resident pages include code: the first call of the measuring functions pages theirs in.
  (void)rss_kib("self");
  (void)open_fds("self");
  double start = now();
  stdout = memory;
  for (long cycle = 0; cycle < cycles; cycle++) {
    rewind(memory);
    sample();
    long length = ftell(memory);
    if (!reply_check(buf, (size_t)length, why, sizeof why)) {
      badCycle = cycle;
      badReply.assign(buf, (size_t)length);
      break;
    }
    Figures f = {rss_kib("self"), open_fds("self"), standin_live_objects()};
    (cycle == 0 ? first : last) = f;
  }
  stdout = saved;
  double took = now() - start;
  fclose(memory);

  ASSERT_EQ(badCycle, -1) << why << "\n" << badReply;
  printf("soak: in-process, %ld cycles in %.1f s: RSS %ld -> %ld KiB, fds %ld -> %ld, live CF "
         "objects %ld -> %ld, IOKit services %ld\n",
         cycles, took, first.rss, last.rss, first.fds, last.fds, first.live, last.live,
         standin_live_io_objects());
  EXPECT_GT(first.rss, 0);
  EXPECT_EQ(last.rss, first.rss);
  EXPECT_EQ(last.fds, first.fds);
  EXPECT_EQ(last.live, first.live);
  EXPECT_EQ(standin_live_io_objects(), 0);
  standin_reset();
  forget_sources();
}

// The plugin process itself: RSS and fds of its /proc entry after the first reply (and the
// watchdog's first round) and after the last, with every reply read and checked as it comes.
TEST(Soak, ExecutableResourcesStayConstant) {
  const long cycles = soak_cycles();
  signal(SIGPIPE, SIG_IGN);
  std::string errPath = temp_file("");
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  std::string machine = "VELMORIN_TEMPS_MACHINE=" + profile_path("macbook-air-m2.profile");
  pid_t pid = fork();
  if (pid == 0) {
    FILE *e = fopen(errPath.c_str(), "w");
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(fileno(e), 2);
    for (int fd : {in[0], in[1], out[0], out[1]})
      close(fd);
    fclose(e);
    char *argv[] = {(char *)VT_EXE, nullptr};
    char *envp[] = {machine.data(), nullptr};
    execve(VT_EXE, argv, envp);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  char pidText[32];
  snprintf(pidText, sizeof pidText, "%d", (int)pid);

  // Reads and checks replies until `want` have come; false on a bad line or a time-out.
  std::string pending, bad;
  long replies = 0;
  bool handshake = false;
  auto read_replies = [&](long want) {
    double end = now() + 60.0;
    while (replies < want && now() < end) {
      pollfd p = {out[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0)
        continue;
      static char buf[1 << 16];
      ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0)
        return false;
      pending.append(buf, (size_t)n);
      size_t pos = 0, end_ = 0;
      while ((end_ = pending.find('\n', pos)) != std::string::npos) {
        size_t len = end_ + 1 - pos;
        char why[256];
        if (!handshake) {
          handshake = pending.compare(pos, len, HANDSHAKE) == 0;
          if (!handshake)
            bad = "no handshake: " + pending.substr(pos, len);
        } else if (reply_check(pending.data() + pos, len, why, sizeof why)) {
          replies++;
        } else {
          bad = std::string(why) + ": " + pending.substr(pos, len);
        }
        if (!bad.empty())
          return false;
        pos = end_ + 1;
      }
      pending.erase(0, pos);
    }
    return replies == want;
  };
  auto send = [&](long n) {
    std::string text;
    for (long i = 0; i < n; i++)
      text += "sample\n";
    return write(in[1], text.data(), text.size()) == (ssize_t)text.size();
  };

  double start = now();
  ASSERT_TRUE(send(1));
  ASSERT_TRUE(read_replies(1)) << bad;
  // Resident pages include code: the watchdog thread's first wake-up, 2 seconds after the
  // start, runs code no cycle does. The first figures are taken after it.
  usleep(2500000);
  Figures first = {rss_kib(pidText), open_fds(pidText), 0};
  while (replies < cycles) {
    long batch = cycles - replies < 1000 ? cycles - replies : 1000;
    ASSERT_TRUE(send(batch));
    ASSERT_TRUE(read_replies(replies + batch)) << bad << " after " << replies << " replies";
  }
  Figures last = {rss_kib(pidText), open_fds(pidText), 0};
  double took = now() - start;
  ASSERT_EQ(write(in[1], "quit\n", 5), 5);
  close(in[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(out[0]);

  printf("soak: executable, %ld cycles in %.1f s: RSS %ld -> %ld KiB, fds %ld -> %ld\n", cycles,
         took, first.rss, last.rss, first.fds, last.fds);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_file(errPath), "");
  EXPECT_GT(first.rss, 0);
  EXPECT_EQ(last.rss, first.rss);
  EXPECT_EQ(last.fds, first.fds);
}
