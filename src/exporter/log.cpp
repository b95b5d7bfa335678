#include "log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// The bytes queued at most: some thousand lines, far more than a burst of start-up or fault
// lines, and a bounded cost when the stream takes none.
constexpr size_t QUEUE_BYTES = size_t{256} * 1024;

constexpr const char *LEVEL_WORDS[] = {"debug", "info", "warn", "error"};
static_assert(std::size(LEVEL_WORDS) == static_cast<size_t>(LogLevel::error) + 1);

// The queue and its writer. Made once and never destroyed: the writer may sit in a write to a
// stream nobody reads when the exporter ends, and must find the state still there.
struct LogQueue {
  std::mutex mutex;
  std::condition_variable wake;    // the writer's
  std::condition_variable written; // log_flush()'s
  std::deque<std::string> lines;
  size_t bytes = 0;
  size_t dropped = 0; // lines left out since the last written
  bool writing = false;
};

LogLevel least_level = LogLevel::info;
int json_lines = 0;

// The text as a JSON string, "..." with its escapes; bytes that are not UTF-8 become U+FFFD.
std::string json_string(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A logfmt value: as it is when it holds no blank, '=', '"', control byte or invalid UTF-8,
// else quoted as go-logfmt quotes (its unquoting is JSON's).
std::string logfmt_value(std::string_view text) {
  std::string quoted = json_string(text);
  bool plain = !text.empty() && quoted.size() == text.size() + 2;
  for (char c : text) {
    plain = plain && static_cast<unsigned char>(c) > ' ' && c != '=' && c != '"' && c != 0x7f;
  }
  return plain ? std::string(text) : quoted;
}

std::string now_text() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  char text[40];
  size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(now.tv_nsec / 1000000));
  return text;
}

// Writes all of TEXT to standard error, waiting while it is full; 0 when it cannot take it.
int write_all(const std::string &text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (wrote >= 0) {
      done += static_cast<size_t>(wrote);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd p = {STDERR_FILENO, POLLOUT, 0};
      (void)poll(&p, 1, -1);
    } else if (errno != EINTR) {
      return 0;
    }
  }
  return 1;
}

void write_lines(LogQueue &queue) {
  std::unique_lock<std::mutex> lock(queue.mutex);
  for (;;) {
    queue.wake.wait(lock, [&] { return !queue.lines.empty() || queue.dropped > 0; });
    std::deque<std::string> lines;
    lines.swap(queue.lines);
    queue.bytes = 0;
    size_t dropped = queue.dropped;
    queue.dropped = 0;
    queue.writing = true;
    lock.unlock();
    for (const std::string &line : lines) {
      (void)write_all(line);
    }
    if (dropped > 0) {
      (void)write_all(log_format_line(LogLevel::warn, "log.cpp",
                                      "log lines left out: standard error took none for a while",
                                      {{"dropped", std::to_string(dropped)}}));
    }
    lock.lock();
    queue.writing = false;
    queue.written.notify_all();
  }
}

LogQueue &log_queue() {
  static LogQueue *queue = [] {
    auto *made = new LogQueue;
    std::thread(write_lines, std::ref(*made)).detach();
    return made;
  }();
  return *queue;
}

std::string_view base_name(const char *path) {
  std::string_view name(path);
  size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

} // namespace

int log_level_from(const std::string &word, LogLevel &level) {
  for (size_t i = 0; i < std::size(LEVEL_WORDS); i++) {
    if (word == LEVEL_WORDS[i]) {
      level = static_cast<LogLevel>(i);
      return 1;
    }
  }
  return 0;
}

int log_format_from(const std::string &word, int &json) {
  if (word != "logfmt" && word != "json") {
    return 0;
  }
  json = word == "json";
  return 1;
}

void log_configure(LogLevel level, int json) {
  least_level = level;
  json_lines = json;
}

std::string log_format_line(LogLevel level, std::string_view source, std::string_view message,
                            std::initializer_list<LogField> fields) {
  const char *word = LEVEL_WORDS[static_cast<size_t>(level)];
  if (json_lines) {
    nlohmann::ordered_json line;
    line["time"] = now_text();
    line["level"] = word;
    line["source"] = std::string(source);
    line["msg"] = std::string(message);
    for (const LogField &field : fields) {
      line[std::string(field.key)] = field.value;
    }
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  }
  std::string line = "time=" + now_text() + " level=" + word + " source=" + logfmt_value(source) +
                     " msg=" + logfmt_value(message);
  for (const LogField &field : fields) {
    line += " " + std::string(field.key) + "=" + logfmt_value(field.value);
  }
  return line + "\n";
}

void log_event(LogLevel level, std::string_view message, std::initializer_list<LogField> fields,
               const char *source_file, int source_line) {
  if (level < least_level) {
    return;
  }
  std::string source = std::string(base_name(source_file)) + ":" + std::to_string(source_line);
  std::string line = log_format_line(level, source, message, fields);
  LogQueue &queue = log_queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  if (queue.bytes + line.size() > QUEUE_BYTES) {
    queue.dropped++;
    return;
  }
  queue.bytes += line.size();
  queue.lines.push_back(std::move(line));
  queue.wake.notify_one();
}

int log_flush(double seconds) {
  LogQueue &queue = log_queue();
  std::unique_lock<std::mutex> lock(queue.mutex);
  return queue.written.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
    return queue.lines.empty() && queue.dropped == 0 && !queue.writing;
  });
}
