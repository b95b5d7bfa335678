#include "process.h"

using prometheus::ClientMetric;
using prometheus::MetricFamily;
using prometheus::MetricType;

std::vector<MetricFamily> ProcessCollector::Collect() const {
  ProcessFigures now = process_figures();
  struct Figure {
    const char *name;
    const char *help;
    MetricType type;
    double value;
  } figures[] = {
      {"process_cpu_seconds_total", "Total user and system CPU time spent in seconds.",
       MetricType::Counter, now.cpu_seconds},
      {"process_resident_memory_bytes", "Resident memory size in bytes.", MetricType::Gauge,
       now.resident_bytes},
      {"process_virtual_memory_bytes", "Virtual memory size in bytes.", MetricType::Gauge,
       now.virtual_bytes},
      {"process_open_fds", "Number of open file descriptors.", MetricType::Gauge, now.open_fds},
      {"process_max_fds", "Maximum number of open file descriptors.", MetricType::Gauge,
       now.max_fds},
      {"process_start_time_seconds", "Start time of the process since unix epoch in seconds.",
       MetricType::Gauge, now.start_time},
  };
  std::vector<MetricFamily> families;
  for (const Figure &f : figures) {
    if (f.value < 0) {
      continue;
    }
    ClientMetric metric;
    if (f.type == MetricType::Counter) {
      metric.counter.value = f.value;
    } else {
      metric.gauge.value = f.value;
    }
    families.push_back(MetricFamily{f.name, f.help, f.type, {metric}});
  }
  return families;
}
