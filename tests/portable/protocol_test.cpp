// The line protocol, process against process: the exact bytes of every line, exit statuses,
// the simulated failures, --once and the parent watchdog. Nothing may reach stderr.
#include <gtest/gtest.h>
#include <signal.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <time.h>

#include <algorithm>

#include "support.h"

// Replaces each reply document by "<reply>". Where the stand-in runs without a machine the
// reply must be the empty document exactly; on a real Mac it holds whatever the machine has.
static std::string transcript(const std::string &out) {
  std::string result;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    std::string line = out.substr(start, end == std::string::npos ? end : end - start + 1);
    bool reply = line.rfind("{\"ok\":true,\"groups\":[", 0) == 0 && line.size() > 2 &&
                 line.compare(line.size() - 3, 3, "]}\n") == 0;
#if VT_STANDIN
    reply = reply && line == EMPTY_REPLY;
#endif
    result += reply ? "<reply>\n" : line;
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return result;
}

static bool exited_with(int status, int code) {
  return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

TEST(Protocol, LinesAndTheirAnswers) {
  const std::string H = HANDSHAKE, U = UNKNOWN, R = "<reply>\n";
  struct Case {
    const char *what;
    std::string input, expected;
  } cases[] = {
      {"end of input at once", "", H},
      {"sample and quit", "sample\nquit\n", H + R},
      {"quit stops reading", "quit\nsample\n", H},
      {"quit with more words", "quit now please\nsample\n", H},
      {"quit with more letters", "quitting\nsample\n", H},
      {"sample variants", "sampler\nsample now\nsample\r\n", H + R + R + R},
      {"case and blanks matter", "Sample\n sample\nsampl\nQuit\n quit\n", H + U + U + U + U + U},
      {"empty line", "\n", H + U},
      {"last line without newline", "sample", H + R},
      {"zero byte inside the word", std::string("sam\0ple\n", 8), H + U},
      {"a line of 300 bytes is two commands", "sample" + std::string(294, ' ') + "\n", H + R + U},
      {"exactly 255 bytes then newline", "sample" + std::string(249, 'x') + "\nquit\n", H + R + U},
      {"unknown commands in between", "hello\nsample\n\nquit\n", H + U + R + U},
  };
  for (const Case &c : cases) {
    RunResult r = run_plugin({}, c.input);
    ASSERT_TRUE(r.finished) << c.what;
    EXPECT_EQ(transcript(r.out), c.expected) << c.what;
    EXPECT_TRUE(exited_with(r.status, 0)) << c.what;
    EXPECT_EQ(r.err, "") << c.what;
  }
}

TEST(Protocol, HandshakeIsTheFirst60Bytes) {
  RunResult r = run_plugin({}, "");
  EXPECT_EQ(r.out, HANDSHAKE);
  EXPECT_EQ(r.out.size(), 60u);
}

TEST(Protocol, OnceSamplesOnceWithoutReadingInput) {
  const char *modes[] = {nullptr, "crash", "hang", "garbage"};
  for (const char *mode : modes) {
    std::vector<std::string> env;
    if (mode)
      env.push_back(std::string("VELMORIN_TEMPS_SIMULATE=") + mode);
    // Input that would be answered if it were read.
    for (std::vector<std::string> args : {std::vector<std::string>{"--once"}, {"--once", "x"}}) {
      RunResult r = run_plugin(args, "sample\nhello\n", env);
      ASSERT_TRUE(r.finished);
      EXPECT_EQ(transcript(r.out), std::string(HANDSHAKE) + "<reply>\n") << (mode ? mode : "");
      EXPECT_TRUE(exited_with(r.status, 0));
      EXPECT_EQ(r.err, "");
    }
  }
}

TEST(Protocol, OnceOnlyAsTheWholeFirstArgument) {
  std::vector<std::vector<std::string>> argLists = {
      {"--oncex"}, {"--ONCE"}, {"x", "--once"}, {"-once"}};
  for (const auto &args : argLists) {
    RunResult r = run_plugin(args, "hello\nsample\n");
    EXPECT_EQ(transcript(r.out), std::string(HANDSHAKE) + UNKNOWN + "<reply>\n") << args[0];
    EXPECT_TRUE(exited_with(r.status, 0));
  }
}

TEST(Protocol, GarbageFromTheThirdSampleOn) {
  const std::string H = HANDSHAKE, U = UNKNOWN, R = "<reply>\n", G = "%% not json %%\n";
  RunResult r = run_plugin({}, "sample\nnope\nsample\nnope\nsample\nsample\nnope\nquit\nsample\n",
                           {"VELMORIN_TEMPS_SIMULATE=garbage"});
  EXPECT_EQ(transcript(r.out), H + R + U + R + U + G + G + U);
  EXPECT_TRUE(exited_with(r.status, 0));
  EXPECT_EQ(r.err, "");
}

TEST(Protocol, CrashAbortsOnTheThirdSample) {
  RunResult r =
      run_plugin({}, "sample\nbad\nsample\nsample\nsample\n", {"VELMORIN_TEMPS_SIMULATE=crash"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(transcript(r.out), std::string(HANDSHAKE) + "<reply>\n" + UNKNOWN + "<reply>\n");
  ASSERT_TRUE(WIFSIGNALED(r.status));
  EXPECT_EQ(WTERMSIG(r.status), SIGABRT);
  EXPECT_EQ(r.err, "");
}

TEST(Protocol, OtherSimulationValuesSampleNormally) {
  const char *values[] = {"CRASH", "crash ", "Hang", "garbage\n", "", "explode"};
  for (const char *v : values) {
    RunResult r = run_plugin({}, "sample\nsample\nsample\nsample\n",
                             {std::string("VELMORIN_TEMPS_SIMULATE=") + v});
    EXPECT_EQ(transcript(r.out), std::string(HANDSHAKE) + "<reply>\n<reply>\n<reply>\n<reply>\n")
        << "[" << v << "]";
    EXPECT_TRUE(exited_with(r.status, 0));
  }
}

TEST(Protocol, HangStopsAnsweringAndReadingForGood) {
  Child child({}, {"VELMORIN_TEMPS_SIMULATE=hang"});
  child.write("sample\nsample\nsample\n");
  child.read_lines(3, 5.0);
  EXPECT_EQ(transcript(child.out()), std::string(HANDSHAKE) + "<reply>\n<reply>\n");
  child.write("quit\nsample\n");
  child.close_stdin();
  EXPECT_FALSE(child.wait(1.5)) << "a hung plugin must not end on quit or end of input";
  EXPECT_EQ(transcript(child.out()), std::string(HANDSHAKE) + "<reply>\n<reply>\n");
  child.kill_now();
  EXPECT_EQ(child.err(), "");
}

static double seconds_now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// Where the system lets this test adopt orphans, it sees their exit status; elsewhere it can
// only see them go.
static bool adopt_orphans(bool on) {
#if defined(__linux__)
  return prctl(PR_SET_CHILD_SUBREAPER, on ? 1 : 0) == 0;
#else
  (void)on;
  return false;
#endif
}

static bool orphan_gone(pid_t pid, bool adopted, int *status) {
  if (adopted)
    return waitpid(pid, status, WNOHANG) == pid;
  return kill(pid, 0) != 0;
}

// A go-between process starts the plugin and exits, while this test holds the other ends of
// the plugin's stdin and stdout open and reads nothing until the plugin has ended; what the
// plugin wrote goes to written when given.
static void expect_orphan_exits(const std::vector<std::string> &env, const std::string &input,
                                std::string *written = nullptr) {
  bool adopted = adopt_orphans(true);
  int in[2], out[2], report[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(report), 0);
  pid_t middle = fork();
  if (middle == 0) {
    pid_t plugin = fork();
    if (plugin == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      for (int fd : {in[0], in[1], out[0], out[1], report[0], report[1]})
        close(fd);
      std::vector<std::string> envStore(env);
      std::vector<char *> envp;
      for (std::string &e : envStore)
        envp.push_back(e.data());
      envp.push_back(nullptr);
      char *argv[] = {(char *)VT_EXE, nullptr};
      execve(VT_EXE, argv, envp.data());
      _exit(127);
    }
    if (write(report[1], &plugin, sizeof plugin) != sizeof plugin)
      _exit(1);
    usleep(500000); // the plugin's watchdog has taken this process as its parent by now
    _exit(0);
  }
  close(in[0]);
  close(out[1]);
  close(report[1]);
  pid_t plugin = 0;
  ASSERT_EQ(read(report[0], &plugin, sizeof plugin), (ssize_t)sizeof plugin);
  close(report[0]);
  ASSERT_EQ(write(in[1], input.data(), input.size()), (ssize_t)input.size());
  int status;
  waitpid(middle, &status, 0);
  double gone = seconds_now();

  bool ended;
  while (!(ended = orphan_gone(plugin, adopted, &status)) && seconds_now() < gone + 6.0)
    usleep(20000);
  double took = seconds_now() - gone;
  if (!ended) {
    kill(plugin, SIGKILL);
    if (adopted)
      waitpid(plugin, &status, 0);
  }
  std::string output;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0)
    output.append(buf, (size_t)n);
  close(in[1]);
  close(out[0]);
  adopt_orphans(false);
  ASSERT_TRUE(ended) << "the orphaned plugin did not end";
  if (adopted) { // elsewhere the status goes to the system's reaper
    EXPECT_TRUE(exited_with(status, 0));
  }
  EXPECT_LT(took, 3.0);
  EXPECT_EQ(output.rfind(HANDSHAKE, 0), 0u);
  if (written != nullptr)
    *written = output;
}

TEST(Protocol, WatchdogEndsAnOrphanWaitingForInput) { expect_orphan_exits({}, "sample\n"); }

TEST(Protocol, WatchdogEndsAHungOrphan) {
  expect_orphan_exits({"VELMORIN_TEMPS_SIMULATE=hang"}, "sample\nsample\nsample\n");
}

// A host that floods samples and reads nothing: the plugin is held in a write to its full
// stdout pipe when the host goes, and ending it must not wait for that output to drain.
TEST(Protocol, WatchdogEndsAnOrphanBlockedInAWrite) {
  const int samples = 4000; // 28000 bytes of input fit in the stdin pipe; the replies do not
  std::string input;
  for (int i = 0; i < samples; i++)
    input += "sample\n";
  std::string written;
  expect_orphan_exits({}, input, &written);
  long replies = std::count(written.begin(), written.end(), '\n') - 1;
  EXPECT_LT(replies, samples) << "the plugin was not held up in a write";
}
