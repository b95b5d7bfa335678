// What /metrics serves: one sample of the plugin per scrape, taken one at a time, and the
// exporter's own health. A plugin that fails is killed, and started again on a later scrape
// once its back-off has passed.
#pragma once

#include "plugin.h"
#include "reply.h"

#include <array>
#include <chrono>
#include <mutex>
#include <prometheus/collectable.h>
#include <string>
#include <vector>

struct CollectorSettings {
  std::string plugin;          // the plugin's path
  double sample_timeout = 2.0; // the longest a sample may take, seconds
  double start_timeout = 5.0;  // the longest from start to handshake, seconds
  double first_backoff = 0.5;  // the wait before the first restart, seconds
  double longest_backoff = 30; // the ceiling of the doubling wait
};

class Collector : public prometheus::Collectable {
public:
  explicit Collector(CollectorSettings settings);
  ~Collector() override;
  Collector(const Collector &) = delete;
  Collector &operator=(const Collector &) = delete;

  // The first start: 1 when the plugin answered its handshake; 0 with the reason.
  int start(std::string &why);
  // Sends quit and reaps the plugin.
  void stop();
  // Restarts the plugin as a reload does: quit, reaped, started again; a start that fails is
  // a failure like any other, and the scrapes go on.
  void reload();

  std::vector<prometheus::MetricFamily> Collect() const override;

private:
  using Clock = std::chrono::steady_clock;
  Fault launch(std::string &why) const;
  void failed(Fault fault, const std::string &why) const;
  std::vector<prometheus::MetricFamily> collect_held() const;
  // The lines for the log that came up while mutex_ was held, written once it is not: the
  // log must never hold up the sampling or the scrapes waiting for it.
  void write_notes() const;

  CollectorSettings settings_;
  mutable std::mutex mutex_;
  mutable PluginProcess plugin_;
  mutable std::string version_;
  mutable ReplyFamilies readings_; // the last good reply's, kept for the next
  mutable bool up_ = false;
  mutable double restarts_ = 0;
  mutable std::array<double, 5> failures_{}; // by reason, in the order of FAILURE_REASONS
  mutable double sensors_ = -1;              // in the last good reply; -1 before the first
  mutable double last_success_ = 0;          // unix time of the last good sample, seconds
  mutable double duration_ = 0;
  mutable int consecutive_ = 0;
  mutable double backoff_ = 0;
  mutable Clock::time_point next_start_;
  mutable std::vector<std::string> notes_; // failures, for write_notes()
  mutable double plugin_cpu_ = 0; // the last velmorin_temps_plugin_cpu_seconds_total served
};
