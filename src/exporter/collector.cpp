#include "collector.h"

#include "log.h"
#include "process.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

using prometheus::ClientMetric;
using prometheus::MetricFamily;
using prometheus::MetricType;

namespace {

MetricFamily one(const char *name, const char *help, MetricType type, double value) {
  ClientMetric metric;
  if (type == MetricType::Counter) {
    metric.counter.value = value;
  } else {
    metric.gauge.value = value;
  }
  return MetricFamily{name, help, type, {metric}};
}

// Why a sample or a restart failed, as velmorin_temps_sample_failures_total's reason label
// tells it; each is served from the start, at 0.
constexpr const char *FAILURE_REASONS[] = {"crash", "hang", "garbage", "protocol", "start"};
static_assert(sizeof FAILURE_REASONS / sizeof FAILURE_REASONS[0] == 5, "Collector::failures_");

// The sensors of a reply's families: the series of its sensor family, none without one.
double sensor_count(const std::vector<MetricFamily> &families) {
  for (const MetricFamily &family : families) {
    if (family.name == "velmorin_temps_sensor_temperature_celsius") {
      return static_cast<double>(family.metric.size());
    }
  }
  return 0;
}

} // namespace

Collector::Collector(CollectorSettings settings) : settings_(std::move(settings)) {}

Collector::~Collector() { stop(); }

Fault Collector::launch(std::string &why) const {
  std::string line;
  Fault fault = plugin_start(plugin_, settings_.plugin, settings_.start_timeout, line, why);
  if (fault != Fault::none) {
    return fault;
  }
  if (!read_handshake(line, version_, why)) {
    std::string how;
    plugin_kill(plugin_, how);
    return Fault::start;
  }
  return Fault::none;
}

int Collector::start(std::string &why) {
  int ok = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ok = launch(why) == Fault::none;
  }
  write_notes();
  return ok;
}

void Collector::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    plugin_quit(plugin_, 1.0);
  }
  write_notes();
}

void Collector::reload() {
  Fault fault = Fault::none;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    plugin_quit(plugin_, 1.0);
    restarts_++;
    std::string why;
    fault = launch(why);
    if (fault != Fault::none) {
      failed(fault, "the plugin did not start again on reload: " + why);
    }
  }
  write_notes();
  if (fault == Fault::none) {
    log_info("reloaded: the plugin started again");
  }
}

void Collector::write_notes() const {
  std::vector<std::string> notes;
  std::vector<std::string> lines;
  size_t left_out = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    notes.swap(notes_);
    plugin_drain_stderr(plugin_);
    lines = plugin_stderr_lines(plugin_, left_out);
  }
  for (const std::string &note : notes) {
    log_error(note);
  }
  for (const std::string &line : lines) {
    log_warn("the plugin wrote to its standard error", {{"line", line}});
  }
  if (left_out > 0) {
    log_warn("the plugin's standard error: lines left out, past the log's bound",
             {{"left_out", std::to_string(left_out)}});
  }
}

// One more failure in a row: the plugin is gone, and the wait before the next start doubles,
// from the first back-off up to the ceiling. FAULT names the kind of failure.
void Collector::failed(Fault fault, const std::string &why) const {
  const char *reason = fault_word(fault);
  for (size_t i = 0; i < failures_.size(); i++) {
    if (std::strcmp(reason, FAILURE_REASONS[i]) == 0) {
      failures_[i]++;
    }
  }
  consecutive_++;
  backoff_ = std::min(settings_.first_backoff * std::pow(2.0, consecutive_ - 1),
                      settings_.longest_backoff);
  next_start_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(backoff_));
  char next[64];
  std::snprintf(next, sizeof next, "; next start in %g s", backoff_);
  notes_.push_back(why + next);
}

std::vector<MetricFamily> Collector::Collect() const {
  std::vector<MetricFamily> families;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    families = collect_held();
  }
  write_notes();
  return families;
}

std::vector<MetricFamily> Collector::collect_held() const {
  std::vector<MetricFamily> families;
  up_ = false;
  if (plugin_.pid < 0 && Clock::now() >= next_start_) {
    restarts_++;
    std::string why;
    Fault fault = launch(why);
    if (fault != Fault::none) {
      failed(fault, "the plugin did not start again: " + why);
    }
  }
  if (plugin_.pid >= 0) {
    Clock::time_point begin = Clock::now();
    std::string line;
    std::string why;
    Fault fault = plugin_request(plugin_, "sample\n", settings_.sample_timeout, line, why);
    if (fault == Fault::none && !readings_.update(line, why)) {
      fault = Fault::garbage;
    }
    if (fault == Fault::none) {
      up_ = true;
      consecutive_ = 0;
      backoff_ = 0;
      readings_.append_to(families);
      sensors_ = sensor_count(families);
      last_success_ =
          std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    } else {
      std::string how;
      plugin_kill(plugin_, how);
      failed(fault, "sample failed: " + why + (how.empty() ? "" : " (the plugin " + how + ")"));
    }
    duration_ = std::chrono::duration<double>(Clock::now() - begin).count();
  }

  families.push_back(one("velmorin_temps_up",
                         "1 when this scrape's sample came from a working plugin, else 0",
                         MetricType::Gauge, up_ ? 1 : 0));
  families.push_back(one("velmorin_temps_plugin_restarts_total",
                         "Plugin starts after the first one", MetricType::Counter, restarts_));
  MetricFamily failures{"velmorin_temps_sample_failures_total",
                        "Samples and restarts that failed, by reason: crash (the plugin ended, "
                        "or its pipes failed), hang (no whole line in time), garbage (a line "
                        "that is no reply document, or too long), protocol (output no command "
                        "asked for), start (a start that failed, or no handshake)",
                        MetricType::Counter,
                        {}};
  for (size_t i = 0; i < failures_.size(); i++) {
    ClientMetric metric;
    metric.label.push_back({"reason", FAILURE_REASONS[i]});
    metric.counter.value = failures_[i];
    failures.metric.push_back(std::move(metric));
  }
  families.push_back(std::move(failures));
  if (sensors_ >= 0) {
    families.push_back(one("velmorin_temps_sensors",
                           "Sensors in the last good reply; 0 for a machine without any",
                           MetricType::Gauge, sensors_));
  }
  families.push_back(one("velmorin_temps_last_success_timestamp_seconds",
                         "Unix time of the last good sample; 0 before the first", MetricType::Gauge,
                         last_success_));
  families.push_back(one("velmorin_temps_sample_duration_seconds",
                         "Time the last sample attempt took", MetricType::Gauge, duration_));
  families.push_back(one("velmorin_temps_restart_backoff_seconds",
                         "Wait after the last failure before the plugin is started again; 0 "
                         "after a good sample",
                         MetricType::Gauge, backoff_));
  // The plugin's own use of the machine, as the process_* families give the exporter's: the
  // CPU time of every plugin started so far, the memory of the one running.
  // A counter never goes back: the running plugin's time is read in clock ticks, its time once
  // reaped to the microsecond, which can be the smaller by a tick.
  ChildFigures child = child_figures(plugin_.pid);
  plugin_cpu_ = std::max(plugin_cpu_, plugin_.ended_cpu_seconds + std::max(child.cpu_seconds, 0.0));
  families.push_back(one("velmorin_temps_plugin_cpu_seconds_total",
                         "User and system CPU time of the plugin processes, those ended and the "
                         "one running, seconds",
                         MetricType::Counter, plugin_cpu_));
  if (child.resident_bytes >= 0) {
    families.push_back(one("velmorin_temps_plugin_resident_memory_bytes",
                           "Resident memory of the running plugin", MetricType::Gauge,
                           child.resident_bytes));
  }
  if (up_) {
    ClientMetric info;
    info.label.push_back({"version", version_});
    info.gauge.value = 1;
    families.push_back(MetricFamily{"velmorin_temps_plugin_info",
                                    "The running plugin's version, from its handshake",
                                    MetricType::Gauge,
                                    {info}});
  }
  return families;
}
