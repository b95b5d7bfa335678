// Test support: capturing standard output in-process, and running the plugin as a child with
// pipes on its standard streams.
#pragma once

#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

// Everything fn writes to standard output, as bytes.
template <class F> std::string capture_stdout(F fn);

// Redirects a standard stream (its file descriptor) into a temporary file for as long as it
// lives.
class StreamCapture {
public:
  explicit StreamCapture(FILE *stream);
  ~StreamCapture();
  std::string take(); // restores the stream and returns what was written to it
private:
  FILE *stream_;
  int saved_ = -1;
  FILE *file_ = nullptr;
};

template <class F> std::string capture_stdout(F fn) {
  StreamCapture capture(stdout);
  fn();
  return capture.take();
}

// A running plugin with pipes on stdin, stdout and stderr.
class Child {
public:
  // env entries "NAME=VALUE" are added to the test's environment, from which every
  // VELMORIN_TEMPS_* variable is removed first.
  Child(const std::vector<std::string> &args, const std::vector<std::string> &env = {});
  // The same for another program of ours.
  Child(const std::string &program, const std::vector<std::string> &args,
        const std::vector<std::string> &env);
  ~Child();
  void write(const std::string &bytes);
  void close_stdin();
  // Reads stdout until it holds at least n lines or timeout seconds have passed.
  const std::string &read_lines(size_t n, double timeout);
  // Waits for the end of the process, reading its output meanwhile; returns false on time-out.
  bool wait(double timeout);
  void kill_now();
  const std::string &out() const { return out_; }
  const std::string &err() const { return err_; }
  int status() const { return status_; } // as from waitpid
  pid_t pid() const { return pid_; }

private:
  void pump(double timeout); // one poll round
  pid_t pid_ = -1;
  int in_ = -1, outFd_ = -1, errFd_ = -1;
  int status_ = -1;
  bool exited_ = false;
  std::string out_, err_;
};

struct RunResult {
  std::string out, err;
  int status = -1;
  bool finished = false;
};

// Runs the plugin with the given arguments, standard input and environment; closes standard
// input after writing it and waits up to timeout seconds.
RunResult run_plugin(const std::vector<std::string> &args, const std::string &input,
                     const std::vector<std::string> &env = {}, double timeout = 10.0);
// The same for another program of ours (VT_RECORD_EXE, the recorder).
RunResult run_program(const std::string &program, const std::vector<std::string> &args,
                      const std::string &input, const std::vector<std::string> &env = {},
                      double timeout = 10.0);

std::string read_file(const std::string &path);
std::string profile_path(const char *name);         // a file of profiles/
std::string temp_file(const std::string &contents); // removed at exit of the test program

extern const char HANDSHAKE[];   // the handshake line with its newline
extern const char EMPTY_REPLY[]; // the reply with no sources, with its newline
extern const char UNKNOWN[];     // the unknown-command reply with its newline
