// The standard process metrics of Prometheus's client libraries, for the exporter itself:
// process_cpu_seconds_total, process_resident_memory_bytes, process_virtual_memory_bytes,
// process_open_fds, process_max_fds and process_start_time_seconds. Their own Collectable, so
// that a server can leave them out.
#pragma once

#include <prometheus/collectable.h>
#include <prometheus/metric_family.h>
#include <sys/types.h>
#include <vector>

// What the system tells of this process now; a figure below 0 is one it did not tell, and is
// not served. One file per system gives it (process_linux.cpp, process_darwin.cpp).
struct ProcessFigures {
  double cpu_seconds = -1;    // user and system time, seconds
  double resident_bytes = -1; // resident memory
  double virtual_bytes = -1;  // virtual memory
  double open_fds = -1;       // open file descriptors
  double max_fds = -1;        // the soft limit of open file descriptors
  double start_time = -1;     // unix time of the process's start, seconds
};
ProcessFigures process_figures();

// The CPU time (user and system, seconds) and resident memory (bytes) of the running process
// PID, a child of this one; below 0 what the system did not tell.
struct ChildFigures {
  double cpu_seconds = -1;
  double resident_bytes = -1;
};
ChildFigures child_figures(pid_t pid);

class ProcessCollector : public prometheus::Collectable {
public:
  std::vector<prometheus::MetricFamily> Collect() const override;
};
