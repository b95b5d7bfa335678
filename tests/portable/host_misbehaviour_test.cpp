// A host that misbehaves, process against process: it closes the plugin's standard output
// while the plugin samples, closes its standard input, sends a line of a megabyte, NUL bytes
// and invalid UTF-8, or floods commands without reading. The plugin must end when it should,
// never spin, and answer every command line in order with a line the protocol allows. POSIX
// only, so that it runs on macOS as well.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "json_check.h"
#include "support.h"

extern char **environ;

static double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// The answer each piece of input must get, one letter a line (R reply document, U the
// unknown-command reply), up to "quit": a piece is up to a newline, at most 255 bytes.
static std::string expected_kinds(const std::string &input) {
  std::string kinds;
  for (size_t pos = 0; pos < input.size();) {
    size_t len = 0;
    while (len < 255 && pos + len < input.size())
      if (input[pos + len++] == '\n')
        break;
    std::string piece = input.substr(pos, len);
    pos += len;
    if (piece.compare(0, 4, "quit") == 0 && len >= 4)
      break;
    kinds += piece.compare(0, 6, "sample") == 0 && len >= 6 ? 'R' : 'U';
  }
  return kinds;
}

// The letter of each output line after the handshake; '?' for a line the protocol does not
// allow there. Every reply document must pass reply_check.
static std::string kinds_of(const std::string &out, std::string *firstBad) {
  std::string kinds;
  size_t pos = out.rfind(HANDSHAKE, 0) == 0 ? strlen(HANDSHAKE) : 0;
  while (pos < out.size()) {
    size_t end = out.find('\n', pos);
    size_t len = (end == std::string::npos ? out.size() : end + 1) - pos;
    char why[256];
    char kind = '?';
    if (out.compare(pos, len, UNKNOWN) == 0)
      kind = 'U';
    else if (reply_check(out.data() + pos, len, why, sizeof why))
      kind = 'R';
    if (kind == '?' && firstBad->empty())
      *firstBad = out.substr(pos, len < 300 ? len : 300) + " (" + why + ")";
    kinds += kind;
    pos += len;
  }
  return kinds;
}

// Writes input on another thread while this one reads the answers, so that neither side
// blocks the other however much is in flight; then closes the plugin's standard input and
// waits for its end.
static void converse(Child &child, const std::string &input, size_t lines, double timeout) {
  std::thread writer([&] {
    child.write(input);
    child.close_stdin();
  });
  child.read_lines(lines, timeout);
  writer.join();
  child.wait(timeout);
}

static bool exited_with(int status, int code) {
  return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

TEST(HostMisbehaviour, ClosingStandardInputEndsThePluginWithStatus0) {
  Child child({});
  child.write("sample\n");
  child.read_lines(2, 10.0);
  double closed = now();
  child.close_stdin();
  ASSERT_TRUE(child.wait(5.0));
  EXPECT_LT(now() - closed, 2.0);
  EXPECT_TRUE(exited_with(child.status(), 0));
  std::string bad;
  EXPECT_EQ(kinds_of(child.out(), &bad), "R") << bad;
  EXPECT_EQ(child.err(), "");
}

// 4,112 pieces of 255 bytes, 1,048,560 bytes in all, ending in the one newline: every third
// piece begins with "sample", the others with NUL bytes, invalid UTF-8 or other words.
TEST(HostMisbehaviour, AMegabyteLineIsAnsweredPieceByPiece) {
  std::string line;
  const std::string starts[] = {
      "sample", std::string("\0\0sample", 8), "\xff\xfe\xc3(", "sampl", " sample", "quiT"};
  for (int k = 0; k < 4112; k++) {
    std::string piece = k % 3 == 0 ? "sample" : starts[1 + k % 5];
    piece += std::string("\0\xc0\xaf", 3);
    piece.resize(255, k % 2 ? 'x' : '\xe9');
    line += piece;
  }
  line.back() = '\n';
  std::string kinds = expected_kinds(line);
  ASSERT_EQ(kinds.size(), 4112u);
  ASSERT_EQ(std::count(kinds.begin(), kinds.end(), 'R'), 1371);

  Child child({});
  converse(child, line, kinds.size() + 1, 60.0);
  EXPECT_TRUE(exited_with(child.status(), 0));
  std::string bad;
  EXPECT_EQ(kinds_of(child.out(), &bad), kinds) << bad;
  EXPECT_EQ(child.err(), "");
}

TEST(HostMisbehaviour, NulBytesAndInvalidUtf8AreJustUnknownCommands) {
  struct Case {
    const char *what;
    std::string input, kinds;
  } cases[] = {
      {"NUL bytes only", std::string("\0\0\0\n", 4), "U"},
      {"NUL before the word", std::string("\0sample\n", 8), "U"},
      {"NUL after the word", std::string("sample\0\0\n", 9), "R"},
      {"NUL inside the word", std::string("samp\0le\n", 8), "U"},
      {"invalid UTF-8 after the word", "sample\xff\xfe\xc3\n", "R"},
      {"invalid UTF-8 before the word", "\xc3\x28sample\n", "U"},
      {"a byte order mark", "\xef\xbb\xbfsample\n", "U"},
      {"overlong and surrogate bytes", "\xc0\xaf\xed\xa0\x80\n", "U"},
      {"quit followed by NUL ends", std::string("quit\0x\nsample\n", 14), ""},
      {"NUL before quit does not end", std::string("\0quit\nsample\n", 13), "UR"},
      {"a lone carriage return line", "\r\nsample\n", "UR"},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(expected_kinds(c.input), c.kinds) << c.what; // the model agrees with the table
    RunResult r = run_plugin({}, c.input);
    ASSERT_TRUE(r.finished) << c.what;
    EXPECT_TRUE(exited_with(r.status, 0)) << c.what;
    std::string bad;
    EXPECT_EQ(kinds_of(r.out, &bad), c.kinds) << c.what << " " << bad;
    EXPECT_EQ(r.err, "") << c.what;
  }
}

// With the stand-in every reply is known exactly: the one HID service reads 40, 41, ... 46 in
// turn. A real Mac answers at its own pace, so there the flood is smaller.
#if VT_STANDIN
static const int FLOOD_SAMPLES = 100000;

static std::string sequence_reply(int i) {
  char c[16];
  snprintf(c, sizeof c, "%d.00", 40 + i % 7);
  return std::string("{\"ok\":true,\"groups\":[],\"fans\":[],\"power\":{},\"sensors\":[{\"name\":"
                     "\"seq\",\"group\":null,\"source\":\"hid\",\"c\":") +
         c + "}]}\n";
}
#else
static const int FLOOD_SAMPLES = 2000;
#endif

TEST(HostMisbehaviour, AFloodOfCommandsUnreadForAWhileLosesNothing) {
  std::string input, kinds;
  for (int i = 0, samples = 0; samples < FLOOD_SAMPLES; i++) {
    bool unknown = i % 7 == 3;
    input += unknown ? "status\n" : "sample\n";
    kinds += unknown ? 'U' : 'R';
    samples += !unknown;
  }
  std::string profile = temp_file("hid 40,41,42,43,44,45,46 seq\n");
  Child child({}, {"VELMORIN_TEMPS_MACHINE=" + profile});
  std::thread writer([&] {
    child.write(input);
    child.close_stdin();
  });
  usleep(1500000); // the host reads nothing; both pipes fill and the plugin waits on its output
  EXPECT_EQ(waitpid(child.pid(), nullptr, WNOHANG), 0) << "the plugin ended while unread";
  child.read_lines(kinds.size() + 1, 120.0);
  writer.join();
  ASSERT_TRUE(child.wait(30.0));
  EXPECT_TRUE(exited_with(child.status(), 0));
  EXPECT_EQ(child.err(), "");

  std::string bad;
  ASSERT_EQ(kinds_of(child.out(), &bad), kinds) << bad;
#if VT_STANDIN
  const std::string &out = child.out();
  size_t pos = strlen(HANDSHAKE);
  int sampleNo = 0;
  size_t mismatches = 0;
  for (char k : kinds) {
    size_t end = out.find('\n', pos) + 1;
    if (k == 'R' && out.compare(pos, end - pos, sequence_reply(sampleNo++)) != 0)
      mismatches++;
    pos = end;
  }
  EXPECT_EQ(mismatches, 0u) << "replies out of order";
  EXPECT_EQ(sampleNo, FLOOD_SAMPLES);
#endif
}

// A plugin started directly, whose standard output the host can close: the host's end of the
// plugin's stdin and stdout, and standard error collected in a file. sigpipe is the
// disposition the plugin inherits for SIGPIPE (hosts start children with either).
struct Raw {
  pid_t pid = -1;
  int in = -1, out = -1;
  std::string errPath;
};

static Raw spawn_raw(void (*sigpipe)(int)) {
  Raw r;
  r.errPath = temp_file("");
  std::vector<std::string> envStore;
  for (char **e = environ; *e != nullptr; e++)
    if (strncmp(*e, "VELMORIN_TEMPS_", 15) != 0)
      envStore.push_back(*e);
  std::vector<char *> envp;
  for (std::string &e : envStore)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0)
    return r;
  r.pid = fork();
  if (r.pid == 0) {
    int err = open(r.errPath.c_str(), O_WRONLY | O_TRUNC);
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err, 2);
    for (int fd : {in[0], in[1], out[0], out[1], err})
      close(fd);
    signal(SIGPIPE, sigpipe);
    char *argv[] = {(char *)VT_EXE, nullptr};
    execve(VT_EXE, argv, envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  r.in = in[1];
  r.out = out[0];
  return r;
}

// Reads from fd until n newlines have come or timeout seconds have passed.
static std::string read_lines_from(int fd, size_t n, double timeout) {
  std::string text;
  double end = now() + timeout;
  while ((size_t)std::count(text.begin(), text.end(), '\n') < n && now() < end) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0)
      continue;
    char buf[4096];
    ssize_t got = read(fd, buf, sizeof buf);
    if (got <= 0)
      break;
    text.append(buf, (size_t)got);
  }
  return text;
}

// Waits up to timeout seconds for the end of pid; its CPU time in *cpu.
static bool wait_for(pid_t pid, double timeout, int *status, double *cpu) {
  double end = now() + timeout;
  for (;;) {
    rusage usage;
    if (wait4(pid, status, WNOHANG, &usage) == pid) {
      *cpu = (double)usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
             (double)usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
      return true;
    }
    if (now() >= end)
      return false;
    usleep(5000);
  }
}

class ClosedStdout : public ::testing::Test {
protected:
  void SetUp() override { saved_ = signal(SIGPIPE, SIG_IGN); } // the host's own writes
  void TearDown() override {
    if (raw_.pid > 0 && waitpid(raw_.pid, nullptr, WNOHANG) == 0) {
      kill(raw_.pid, SIGKILL);
      waitpid(raw_.pid, nullptr, 0);
    }
    for (int fd : {raw_.in, raw_.out})
      if (fd >= 0)
        close(fd);
    signal(SIGPIPE, saved_);
  }
  // Starts the plugin, takes the handshake and one reply, then closes the host's end of the
  // plugin's standard output.
  void start_and_close_stdout(void (*sigpipe)(int)) {
    raw_ = spawn_raw(sigpipe);
    ASSERT_GT(raw_.pid, 0);
    ASSERT_EQ(write(raw_.in, "sample\n", 7), 7);
    std::string first = read_lines_from(raw_.out, 2, 10.0);
    ASSERT_EQ(std::count(first.begin(), first.end(), '\n'), 2) << first;
    close(raw_.out);
    raw_.out = -1;
  }
  Raw raw_;
  void (*saved_)(int) = SIG_DFL;
};

// The default disposition: the next reply raises SIGPIPE, which ends the plugin.
TEST_F(ClosedStdout, WhileSamplingThePluginEndsBySigpipe) {
  start_and_close_stdout(SIG_DFL);
  fcntl(raw_.in, F_SETFL, O_NONBLOCK);
  double closed = now(), cpu = 0;
  int status = 0;
  bool ended = false;
  while (!ended && now() < closed + 5.0) {
    ssize_t ignored = write(raw_.in, "sample\nsample\nsample\n", 21); // the host samples on
    (void)ignored;
    ended = wait_for(raw_.pid, 0.01, &status, &cpu);
  }
  ASSERT_TRUE(ended) << "the plugin went on after its output was closed";
  raw_.pid = -1;
  EXPECT_LT(now() - closed, 2.0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
  EXPECT_EQ(read_file(raw_.errPath), "");
}

// SIGPIPE ignored: every write fails and the plugin goes on reading, as the protocol has it
// (write results are ignored). It answers into the void as fast as the host asks, waits
// without spinning when the host stops, and ends with status 0 at the end of its input.
TEST_F(ClosedStdout, WithSigpipeIgnoredThePluginWaitsWithoutSpinningUntilItsInputEnds) {
  start_and_close_stdout(SIG_IGN);
  // A real Mac spends milliseconds of CPU on each cycle's kernel calls; keep that out of the
  // budget below.
  std::string samples;
  for (int i = 0; i < (VT_STANDIN ? 2000 : 20); i++)
    samples += "sample\n";
  ASSERT_EQ(write(raw_.in, samples.data(), samples.size()), (ssize_t)samples.size());
  usleep(1000000);
  int status = 0;
  double cpu = 0;
  EXPECT_FALSE(wait_for(raw_.pid, 0.0, &status, &cpu)) << "it ended with its input still open";
  double closed = now();
  close(raw_.in);
  raw_.in = -1;
  ASSERT_TRUE(wait_for(raw_.pid, 5.0, &status, &cpu));
  raw_.pid = -1;
  EXPECT_LT(now() - closed, 2.0);
  EXPECT_TRUE(exited_with(status, 0)) << status;
  EXPECT_LT(cpu, 0.5) << "CPU seconds over more than a second of waiting";
  EXPECT_EQ(read_file(raw_.errPath), "");
}
