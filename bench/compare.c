/* The plugin against the minimal program, as whole processes, in one run:
 *   start-up to exit under --once, and the peak resident set (wait4's ru_maxrss);
 *   N "sample" lines (no machine: the empty reply each time) from a file, replies to /dev/null;
 *   an idle process waiting for input: CPU time and wake-ups per thread.
 * The two programs alternate round by round, the first of a round changing every round, and
 * every figure is a median; a ratio is the median of the per-round ratios.
 *
 * The driver is itself a small C program on purpose: a forked child's ru_maxrss is at least
 * the resident set the child inherited from its parent before exec, so a large driver would
 * hide the difference being measured.
 *
 * usage: compare PLUGIN MINIMAL [--rounds N] [--throughput-rounds N] [--samples N]
 *                [--idle SECONDS] [--frame PATH] [--profile PATH]...
 * A --profile runs the plugin --once on that machine as well, for information. --frame names
 * the minimal program built to write its reply in the plugin's five frame pieces; the samples
 * are then run twice more, that program against the minimal one (what the frame alone costs)
 * and the plugin against that program (what the plugin adds to the frame). Only the rows with
 * a goal end in a verdict: start-up and the peak resident sets against the minimal program,
 * and the throughput as what the plugin adds to the frame; the rest is for information. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

static const char HANDSHAKE[] =
    "{\"velmorin_plugin\":1,\"kind\":\"temperatures\",\"version\":\"1.0\"}\n";
static const char EMPTY_REPLY[] =
    "{\"ok\":true,\"groups\":[],\"fans\":[],\"power\":{},\"sensors\":[]}\n";

enum { MAX_ROUNDS = 10000, MAX_ENV = 4096, MAX_PROFILES = 16, MAX_TASKS = 16 };

static char *baseEnv[MAX_ENV + 2]; /* the driver's environment without VELMORIN_TEMPS_* */
static char *machineEnv[MAX_ENV + 2];

static void fail(const char *what) {
  fprintf(stderr, "compare: %s: %s\n", what, strerror(errno));
  exit(1);
}

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int compare_doubles(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return x < y ? -1 : x > y;
}

static double median(const double *values, int n) {
  static double sorted[MAX_ROUNDS];
  memcpy(sorted, values, (size_t)n * sizeof *values);
  qsort(sorted, (size_t)n, sizeof *sorted, compare_doubles);
  return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

static void make_environments(const char *profile) {
  int n = 0;
  for (char **e = environ; *e != NULL && n < MAX_ENV; e++)
    if (strncmp(*e, "VELMORIN_TEMPS_", 15) != 0)
      baseEnv[n++] = *e;
  baseEnv[n] = NULL;
  memcpy(machineEnv, baseEnv, (size_t)n * sizeof *baseEnv);
  static char machine[4096];
  snprintf(machine, sizeof machine, "VELMORIN_TEMPS_MACHINE=%s", profile != NULL ? profile : "");
  machineEnv[n] = machine;
  machineEnv[n + 1] = NULL;
}

/* Starts program (with "--once" when once) on the given standard input and output. */
static pid_t start(const char *program, int once, int in, int out, char **env) {
  pid_t pid = fork();
  if (pid < 0)
    fail("fork");
  if (pid == 0) {
    dup2(in, 0);
    dup2(out, 1);
    char *argv[] = {(char *)program, once ? (char *)"--once" : NULL, NULL};
    execve(program, argv, env);
    _exit(127);
  }
  return pid;
}

struct Run {
  double seconds;
  double maxrssKib;
};

/* One run from fork to the end of the process; the input file is opened afresh each time. */
static struct Run run(const char *program, int once, const char *input, int out, char **env) {
  int in = open(input, O_RDONLY | O_CLOEXEC);
  if (in < 0)
    fail(input);
  double t0 = now();
  pid_t pid = start(program, once, in, out, env);
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid)
    fail("wait4");
  double t1 = now();
  close(in);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "compare: %s did not exit with status 0 (status %d)\n", program, status);
    exit(1);
  }
  struct Run r = {t1 - t0, (double)usage.ru_maxrss};
  return r;
}

struct Pair {
  double plugin[MAX_ROUNDS], minimal[MAX_ROUNDS], ratio[MAX_ROUNDS];
  double rssPlugin[MAX_ROUNDS], rssMinimal[MAX_ROUNDS], rssRatio[MAX_ROUNDS];
};

static struct Pair startPair, throughputPair, framePair, ownPair;

/* rounds alternating rounds of both programs, after a few unmeasured ones. */
static void alternate(struct Pair *p, int rounds, const char *plugin, const char *minimal, int once,
                      const char *input, int out) {
  for (int i = 0; i < 5; i++) {
    run(plugin, once, input, out, baseEnv);
    run(minimal, once, input, out, baseEnv);
  }
  for (int i = 0; i < rounds; i++) {
    struct Run a, b;
    if (i % 2 == 0) {
      a = run(plugin, once, input, out, baseEnv);
      b = run(minimal, once, input, out, baseEnv);
    } else {
      b = run(minimal, once, input, out, baseEnv);
      a = run(plugin, once, input, out, baseEnv);
    }
    p->plugin[i] = a.seconds;
    p->minimal[i] = b.seconds;
    p->ratio[i] = a.seconds / b.seconds;
    p->rssPlugin[i] = a.maxrssKib;
    p->rssMinimal[i] = b.maxrssKib;
    p->rssRatio[i] = a.maxrssKib / b.maxrssKib;
  }
}

static void write_input(const char *path, int samples) {
  FILE *f = fopen(path, "w");
  if (f == NULL)
    fail(path);
  for (int i = 0; i < samples; i++)
    fputs("sample\n", f);
  fclose(f);
}

/* Both programs must write the same bytes for the same input: the handshake and one empty
 * reply per line. Compared piece by piece: the driver stays small (see above). */
static int same_output(const char *program, const char *input, int samples) {
  char path[] = "/tmp/compare-out-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0)
    fail("mkstemp");
  unlink(path);
  run(program, 0, input, fd, baseEnv);
  FILE *f = fdopen(fd, "r");
  if (f == NULL)
    fail("fdopen");
  rewind(f);
  char line[256];
  int ok = fgets(line, sizeof line, f) != NULL && strcmp(line, HANDSHAKE) == 0;
  for (int i = 0; ok && i < samples; i++)
    ok = fgets(line, sizeof line, f) != NULL && strcmp(line, EMPTY_REPLY) == 0;
  ok = ok && fgetc(f) == EOF;
  fclose(f);
  return ok;
}

/* What /proc says about one thread: CPU time (ns, from schedstat) and context switches. */
struct Task {
  int tid;
  double cpuNs;
  long voluntary, involuntary;
};

static int read_tasks(pid_t pid, struct Task *tasks) {
  char dirPath[64];
  snprintf(dirPath, sizeof dirPath, "/proc/%d/task", (int)pid);
  DIR *dir = opendir(dirPath);
  if (dir == NULL)
    fail(dirPath);
  int n = 0;
  struct dirent *e;
  while ((e = readdir(dir)) != NULL && n < MAX_TASKS) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9')
      continue;
    struct Task t = {atoi(e->d_name), 0.0, 0, 0};
    char path[128], line[256];
    snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", (int)pid, t.tid);
    FILE *f = fopen(path, "r");
    if (f != NULL) {
      if (fscanf(f, "%lf", &t.cpuNs) != 1)
        t.cpuNs = 0.0;
      fclose(f);
    }
    snprintf(path, sizeof path, "/proc/%d/task/%d/status", (int)pid, t.tid);
    f = fopen(path, "r");
    if (f != NULL) {
      while (fgets(line, sizeof line, f) != NULL) {
        sscanf(line, "voluntary_ctxt_switches: %ld", &t.voluntary);
        sscanf(line, "nonvoluntary_ctxt_switches: %ld", &t.involuntary);
      }
      fclose(f);
    }
    tasks[n++] = t;
  }
  closedir(dir);
  /* the main thread first */
  for (int i = 0; i < n; i++)
    if (tasks[i].tid == (int)pid && i != 0) {
      struct Task t = tasks[0];
      tasks[0] = tasks[i];
      tasks[i] = t;
    }
  return n;
}

/* utime + stime of the whole process, in clock ticks. */
static long process_ticks(pid_t pid) {
  char path[64], text[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE *f = fopen(path, "r");
  if (f == NULL)
    fail(path);
  size_t n = fread(text, 1, sizeof text - 1, f);
  fclose(f);
  text[n] = '\0';
  const char *p = strrchr(text, ')'); /* the command name may hold blanks */
  long utime = 0, stime = 0;
  if (p != NULL)
    sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime);
  return utime + stime;
}

static long status_kib(pid_t pid, const char *field) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE *f = fopen(path, "r");
  if (f == NULL)
    fail(path);
  long value = -1;
  size_t len = strlen(field);
  while (fgets(line, sizeof line, f) != NULL)
    if (strncmp(line, field, len) == 0 && line[len] == ':')
      value = atol(line + len + 1);
  fclose(f);
  return value;
}

struct Idle {
  pid_t pid;
  int in, out;
  long ticks;
  int ntasks;
  struct Task before[MAX_TASKS], after[MAX_TASKS];
  long hwmKib;
};

static void idle_start(struct Idle *idle, const char *program) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
    fail("pipe");
  idle->pid = start(program, 0, in[0], out[1], baseEnv);
  close(in[0]);
  close(out[1]);
  idle->in = in[1];
  idle->out = out[0];
  /* waiting for input from here on */
  char buf[256];
  size_t got = 0;
  while (got < strlen(HANDSHAKE)) {
    ssize_t n = read(idle->out, buf + got, sizeof buf - got);
    if (n <= 0)
      fail("reading the handshake");
    got += (size_t)n;
  }
}

static void idle_snapshot(struct Idle *idle, int after) {
  if (after) {
    idle->ticks = process_ticks(idle->pid) - idle->ticks;
    idle->ntasks = read_tasks(idle->pid, idle->after);
    idle->hwmKib = status_kib(idle->pid, "VmHWM");
  } else {
    idle->ticks = process_ticks(idle->pid);
    read_tasks(idle->pid, idle->before);
  }
}

static void idle_end(struct Idle *idle) {
  close(idle->in); /* end of input: the process exits with status 0 */
  int status;
  waitpid(idle->pid, &status, 0);
  close(idle->out);
}

static double idle_cpu_ms(const struct Idle *idle) {
  double ns = 0.0;
  for (int i = 0; i < idle->ntasks; i++)
    for (int j = 0; j < MAX_TASKS; j++)
      if (idle->before[j].tid == idle->after[i].tid)
        ns += idle->after[i].cpuNs - idle->before[j].cpuNs;
  return ns / 1e6;
}

static void idle_wakeups(const struct Idle *idle, char *text, size_t size) {
  size_t used = 0;
  text[0] = '\0';
  for (int i = 0; i < idle->ntasks; i++) {
    long v = idle->after[i].voluntary, inv = idle->after[i].involuntary;
    double ns = idle->after[i].cpuNs;
    for (int j = 0; j < MAX_TASKS; j++)
      if (idle->before[j].tid == idle->after[i].tid) {
        v -= idle->before[j].voluntary;
        inv -= idle->before[j].involuntary;
        ns -= idle->before[j].cpuNs;
      }
    int n = snprintf(text + used, size - used, "%s%s %ld (%.3f ms)", i == 0 ? "" : ", ",
                     i == 0 ? "main" : "thread", v + inv, ns / 1e6);
    if (n > 0 && (size_t)n < size - used)
      used += (size_t)n;
  }
}

/* The resident set a forked child of this driver has before it calls exec: the least that
 * its ru_maxrss can show. */
static long inherited_kib(void) {
  int fds[2];
  if (pipe(fds) != 0)
    fail("pipe");
  pid_t pid = fork();
  if (pid < 0)
    fail("fork");
  if (pid == 0) {
    long kib = status_kib(getpid(), "VmRSS");
    ssize_t ignored = write(fds[1], &kib, sizeof kib);
    (void)ignored;
    _exit(0);
  }
  long kib = -1;
  if (read(fds[0], &kib, sizeof kib) != (ssize_t)sizeof kib)
    kib = -1;
  waitpid(pid, NULL, 0);
  close(fds[0]);
  close(fds[1]);
  return kib;
}

/* Only the rows with a goal get a verdict; every other ratio is shown for information. */
static const char *verdict(double ratio, double goal) { return ratio <= goal ? "met" : "NOT MET"; }
static const char INFO[] = "for information";

static int int_arg(const char *text, int lo, int hi, const char *what) {
  char *end;
  long v = strtol(text, &end, 10);
  if (*end != '\0' || v < lo || v > hi) {
    fprintf(stderr, "compare: %s must be a whole number from %d to %d\n", what, lo, hi);
    exit(2);
  }
  return (int)v;
}

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: compare PLUGIN MINIMAL [--rounds N] [--throughput-rounds N] "
                    "[--samples N] [--idle SECONDS] [--frame PATH] [--profile PATH]...\n");
    return 2;
  }
  const char *plugin = argv[1], *minimal = argv[2], *frame = NULL;
  int rounds = 301, throughputRounds = 31, samples = 20000, idleSeconds = 10;
  const char *profiles[MAX_PROFILES];
  int nprofiles = 0;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--rounds") == 0)
      rounds = int_arg(argv[i + 1], 1, MAX_ROUNDS, "--rounds");
    else if (strcmp(argv[i], "--throughput-rounds") == 0)
      throughputRounds = int_arg(argv[i + 1], 1, MAX_ROUNDS, "--throughput-rounds");
    else if (strcmp(argv[i], "--samples") == 0)
      samples = int_arg(argv[i + 1], 1, 10000000, "--samples");
    else if (strcmp(argv[i], "--idle") == 0)
      idleSeconds = int_arg(argv[i + 1], 0, 3600, "--idle");
    else if (strcmp(argv[i], "--frame") == 0)
      frame = argv[i + 1];
    else if (strcmp(argv[i], "--profile") == 0 && nprofiles < MAX_PROFILES)
      profiles[nprofiles++] = argv[i + 1];
    else {
      fprintf(stderr, "compare: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  make_environments(NULL);
  int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devnull < 0)
    fail("/dev/null");
  char input[] = "/tmp/compare-in-XXXXXX";
  int inputFd = mkstemp(input);
  if (inputFd < 0)
    fail("mkstemp");
  close(inputFd);
  write_input(input, samples);

  /* The idle processes wait while the other measurements run: the wait costs nothing. */
  struct Idle idlePlugin, idleMinimal;
  double idleStart = now();
  if (idleSeconds > 0) {
    idle_start(&idlePlugin, plugin);
    idle_start(&idleMinimal, minimal);
    idle_snapshot(&idlePlugin, 0);
    idle_snapshot(&idleMinimal, 0);
  }

  int pluginSame = same_output(plugin, input, samples);
  int minimalSame = same_output(minimal, input, samples);
  int frameSame = frame == NULL || same_output(frame, input, samples);
  long inherited = inherited_kib();
  alternate(&startPair, rounds, plugin, minimal, 1, "/dev/null", devnull);
  alternate(&throughputPair, throughputRounds, plugin, minimal, 0, input, devnull);
  if (frame != NULL) {
    alternate(&framePair, throughputRounds, frame, minimal, 0, input, devnull);
    alternate(&ownPair, throughputRounds, plugin, frame, 0, input, devnull);
  }

  printf("plugin  %s\nminimal %s\n", plugin, minimal);
  if (frame != NULL)
    printf("frame   %s\n", frame);
  printf("same output for %d samples: plugin %s, minimal %s", samples, pluginSame ? "yes" : "NO",
         minimalSame ? "yes" : "NO");
  if (frame != NULL)
    printf(", frame %s", frameSame ? "yes" : "NO");
  printf("\n");
  printf("%d rounds of --once, %d rounds of %d samples, alternating\n", rounds, throughputRounds,
         samples);
  printf("a child of this driver has %ld KiB resident before exec (the least ru_maxrss shows)\n\n",
         inherited);
  printf("%-32s %12s %12s %8s %8s  %s\n", "median", "plugin", "minimal", "ratio", "goal", "");
  double r = median(startPair.ratio, rounds);
  printf("%-32s %9.1f us %9.1f us %7.3fx %7.2fx  %s\n", "start-up to exit (--once)",
         median(startPair.plugin, rounds) * 1e6, median(startPair.minimal, rounds) * 1e6, r, 1.15,
         verdict(r, 1.15));
  r = median(startPair.rssRatio, rounds);
  printf("%-32s %8.0f KiB %8.0f KiB %7.3fx %7.2fx  %s\n", "peak RSS (--once)",
         median(startPair.rssPlugin, rounds), median(startPair.rssMinimal, rounds), r, 1.15,
         verdict(r, 1.15));
  char label[64];
  snprintf(label, sizeof label, "%d samples, start to exit", samples);
  r = median(throughputPair.ratio, throughputRounds);
  printf("%-32s %9.2f ms %9.2f ms %7.3fx %8s  %s\n", label,
         median(throughputPair.plugin, throughputRounds) * 1e3,
         median(throughputPair.minimal, throughputRounds) * 1e3, r, "", INFO);
  printf("%-32s %9.3f us %9.3f us\n", "  per sample",
         median(throughputPair.plugin, throughputRounds) / samples * 1e6,
         median(throughputPair.minimal, throughputRounds) / samples * 1e6);
  if (frame != NULL) {
    printf("%-32s %12s %12s %8s\n", "  the reply frame alone", "frame", "minimal", "ratio");
    printf("%-32s %9.2f ms %9.2f ms %7.3fx %8s  %s\n", "  frame against minimal",
           median(framePair.plugin, throughputRounds) * 1e3,
           median(framePair.minimal, throughputRounds) * 1e3,
           median(framePair.ratio, throughputRounds), "", INFO);
    /* The throughput goal: what the plugin adds to the reply frame. */
    printf("%-32s %12s %12s %8s\n", "  what the plugin adds", "plugin", "frame", "ratio");
    r = median(ownPair.ratio, throughputRounds);
    printf("%-32s %9.2f ms %9.2f ms %7.3fx %7.2fx  %s\n", "  plugin against frame",
           median(ownPair.plugin, throughputRounds) * 1e3,
           median(ownPair.minimal, throughputRounds) * 1e3, r, 1.10, verdict(r, 1.10));
  } else {
    printf("  throughput goal not judged: it is against the reply frame (--frame)\n");
  }
  r = median(throughputPair.rssRatio, throughputRounds);
  printf("%-32s %8.0f KiB %8.0f KiB %7.3fx %7.2fx  %s\n", "peak RSS (samples)",
         median(throughputPair.rssPlugin, throughputRounds),
         median(throughputPair.rssMinimal, throughputRounds), r, 1.15, verdict(r, 1.15));

  for (int i = 0; i < nprofiles; i++) {
    make_environments(profiles[i]);
    double t[MAX_ROUNDS], rss[MAX_ROUNDS];
    int n = rounds < 101 ? rounds : 101;
    for (int k = 0; k < 5; k++)
      run(plugin, 1, "/dev/null", devnull, machineEnv);
    for (int k = 0; k < n; k++) {
      struct Run a = run(plugin, 1, "/dev/null", devnull, machineEnv);
      t[k] = a.seconds;
      rss[k] = a.maxrssKib;
    }
    const char *base = strrchr(profiles[i], '/');
    snprintf(label, sizeof label, "--once on %s", base != NULL ? base + 1 : profiles[i]);
    printf("%-32s %9.1f us %8.0f KiB  %s\n", label, median(t, n) * 1e6, median(rss, n), INFO);
  }

  if (idleSeconds > 0) {
    double left = idleSeconds - (now() - idleStart);
    if (left > 0)
      usleep((useconds_t)(left * 1e6));
    idle_snapshot(&idlePlugin, 1);
    idle_snapshot(&idleMinimal, 1);
    double waited = now() - idleStart;
    char wakeP[256], wakeM[256];
    idle_wakeups(&idlePlugin, wakeP, sizeof wakeP);
    idle_wakeups(&idleMinimal, wakeM, sizeof wakeM);
    printf("\nidle, waiting for input for %.1f s:\n", waited);
    printf("%-32s %9.3f ms %9.3f ms\n", "  CPU time (schedstat)", idle_cpu_ms(&idlePlugin),
           idle_cpu_ms(&idleMinimal));
    printf("%-32s %9ld    %9ld\n", "  CPU time (stat, clock ticks)", idlePlugin.ticks,
           idleMinimal.ticks);
    printf("  context switches per thread (CPU time)\n");
    printf("    plugin  %s\n    minimal %s\n", wakeP, wakeM);
    printf("%-32s %8ld KiB %8ld KiB\n", "  VmHWM of the idle process", idlePlugin.hwmKib,
           idleMinimal.hwmKib);
    idle_end(&idlePlugin);
    idle_end(&idleMinimal);
  }
  unlink(input);
  return pluginSame && minimalSame && frameSame ? 0 : 1;
}
