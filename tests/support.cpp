#include "support.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <sstream>

extern char **environ;

const char HANDSHAKE[] = "{\"velmorin_plugin\":1,\"kind\":\"temperatures\",\"version\":\"1.0\"}\n";
const char EMPTY_REPLY[] = "{\"ok\":true,\"groups\":[],\"fans\":[],\"power\":{},\"sensors\":[]}\n";
const char UNKNOWN[] = "{\"ok\":false,\"error\":\"unknown command\"}\n";

StreamCapture::StreamCapture(FILE *stream) : stream_(stream) {
  fflush(stream_);
  file_ = tmpfile();
  saved_ = dup(fileno(stream_));
  dup2(fileno(file_), fileno(stream_));
}

StreamCapture::~StreamCapture() { take(); }

std::string StreamCapture::take() {
  if (file_ == nullptr)
    return "";
  fflush(stream_);
  dup2(saved_, fileno(stream_));
  close(saved_);
  std::string text;
  rewind(file_);
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, file_)) > 0)
    text.append(buf, n);
  fclose(file_);
  file_ = nullptr;
  return text;
}

static double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

Child::Child(const std::vector<std::string> &args, const std::vector<std::string> &env)
    : Child(VT_EXE, args, env) {}

Child::Child(const std::string &program, const std::vector<std::string> &args,
             const std::vector<std::string> &env) {
  std::vector<std::string> envStore;
  for (char **e = environ; *e != nullptr; e++)
    if (strncmp(*e, "VELMORIN_TEMPS_", 15) != 0)
      envStore.push_back(*e);
  for (const std::string &e : env)
    envStore.push_back(e);
  std::vector<char *> envp, argv;
  for (std::string &e : envStore)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = program;
  argv.push_back(exe.data());
  std::vector<std::string> argStore = args;
  for (std::string &a : argStore)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
    abort();
  pid_ = fork();
  if (pid_ == 0) {
    // No core file for the simulated crash.
    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
      close(fd);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  in_ = in[1];
  outFd_ = out[0];
  errFd_ = err[0];
  fcntl(in_, F_SETFD, FD_CLOEXEC);
  fcntl(outFd_, F_SETFD, FD_CLOEXEC);
  fcntl(errFd_, F_SETFD, FD_CLOEXEC);
}

Child::~Child() {
  if (!exited_) {
    kill_now();
  }
  for (int fd : {in_, outFd_, errFd_})
    if (fd >= 0)
      close(fd);
}

void Child::write(const std::string &bytes) {
  signal(SIGPIPE, SIG_IGN);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return; // the child has gone or closed its input
    done += (size_t)n;
  }
}

void Child::close_stdin() {
  if (in_ >= 0)
    close(in_);
  in_ = -1;
}

void Child::pump(double timeout) {
  pollfd fds[2];
  int nfds = 0;
  if (outFd_ >= 0)
    fds[nfds++] = {outFd_, POLLIN, 0};
  if (errFd_ >= 0)
    fds[nfds++] = {errFd_, POLLIN, 0};
  if (nfds == 0) {
    usleep((useconds_t)(timeout * 1e6));
    return;
  }
  if (poll(fds, (nfds_t)nfds, (int)(timeout * 1000)) <= 0)
    return;
  for (int i = 0; i < nfds; i++) {
    if (fds[i].revents == 0)
      continue;
    char buf[65536];
    ssize_t n = read(fds[i].fd, buf, sizeof buf);
    bool isOut = fds[i].fd == outFd_;
    if (n > 0) {
      (isOut ? out_ : err_).append(buf, (size_t)n);
    } else {
      close(fds[i].fd);
      (isOut ? outFd_ : errFd_) = -1;
    }
  }
}

const std::string &Child::read_lines(size_t n, double timeout) {
  double end = now() + timeout;
  while ((size_t)std::count(out_.begin(), out_.end(), '\n') < n && now() < end && outFd_ >= 0)
    pump(end - now());
  return out_;
}

bool Child::wait(double timeout) {
  double end = now() + timeout;
  for (;;) {
    if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_)
      exited_ = true;
    if (exited_ && outFd_ < 0 && errFd_ < 0)
      return true;
    if (now() >= end)
      return exited_;
    pump(exited_ ? 0.05 : std::min(0.05, end - now()));
  }
}

void Child::kill_now() {
  if (exited_ || pid_ <= 0)
    return;
  kill(pid_, SIGKILL);
  waitpid(pid_, &status_, 0);
  exited_ = true;
}

RunResult run_plugin(const std::vector<std::string> &args, const std::string &input,
                     const std::vector<std::string> &env, double timeout) {
  return run_program(VT_EXE, args, input, env, timeout);
}

RunResult run_program(const std::string &program, const std::vector<std::string> &args,
                      const std::string &input, const std::vector<std::string> &env,
                      double timeout) {
  Child child(program, args, env);
  child.write(input);
  child.close_stdin();
  RunResult r;
  r.finished = child.wait(timeout);
  r.out = child.out();
  r.err = child.err();
  r.status = child.status();
  return r;
}

std::string read_file(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string profile_path(const char *name) { return std::string(VT_PROFILES) + "/" + name; }

static std::vector<std::string> tempFiles;

static void remove_temp_files() {
  for (const std::string &p : tempFiles)
    unlink(p.c_str());
}

std::string temp_file(const std::string &contents) {
  char path[] = "/tmp/velmorin-test-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0)
    abort();
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n <= 0)
      abort();
    done += (size_t)n;
  }
  close(fd);
  if (tempFiles.empty())
    atexit(remove_temp_files);
  tempFiles.push_back(path);
  return path;
}
