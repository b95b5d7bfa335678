// The exporter's log, as Prometheus's exporters write it: one line per event on standard
// error, in logfmt (time=... level=... source=... msg=... and fields) or in JSON, with the
// time, the level, the source line and the message on every line, and lines below
// --log.level left out.
//
// A line is queued and written by a thread of its own, so that a standard error nobody reads
// (a full pipe, a stopped terminal) stalls no caller: past a bound the queue drops lines and
// counts them, and the count is written as soon as the stream takes lines again.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

enum class LogLevel { debug, info, warn, error };

struct LogField {
  std::string_view key;
  std::string value;
};

// Sets the level and the format from --log.level and --log.format: 1, or 0 for a word that is
// not one of theirs.
int log_level_from(const std::string &word, LogLevel &level);
int log_format_from(const std::string &word, int &json);
void log_configure(LogLevel level, int json);

// The line for one event, its line feed included, as it is written. For the tests and the
// queue alike.
std::string log_format_line(LogLevel level, std::string_view source, std::string_view message,
                            std::initializer_list<LogField> fields);

// Queues the line for one event. SOURCE_FILE and SOURCE_LINE are the caller's.
void log_event(LogLevel level, std::string_view message, std::initializer_list<LogField> fields,
               const char *source_file, int source_line);

// Waits up to SECONDS for the queued lines to be written; 1 when they all were.
int log_flush(double seconds);

inline void log_debug(std::string_view message, std::initializer_list<LogField> fields = {},
                      const char *file = __builtin_FILE(), int line = __builtin_LINE()) {
  log_event(LogLevel::debug, message, fields, file, line);
}
inline void log_info(std::string_view message, std::initializer_list<LogField> fields = {},
                     const char *file = __builtin_FILE(), int line = __builtin_LINE()) {
  log_event(LogLevel::info, message, fields, file, line);
}
inline void log_warn(std::string_view message, std::initializer_list<LogField> fields = {},
                     const char *file = __builtin_FILE(), int line = __builtin_LINE()) {
  log_event(LogLevel::warn, message, fields, file, line);
}
inline void log_error(std::string_view message, std::initializer_list<LogField> fields = {},
                      const char *file = __builtin_FILE(), int line = __builtin_LINE()) {
  log_event(LogLevel::error, message, fields, file, line);
}
