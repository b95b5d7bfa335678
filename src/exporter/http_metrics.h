// The exporter's own HTTP metrics under the names node_exporter gives them (Go's promhttp),
// so that the dashboards and alerts written for those read these: the /metrics requests
// answered by status code, and the scrapes in flight.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <prometheus/collectable.h>
#include <prometheus/metric_family.h>
#include <vector>

class HttpMetrics : public prometheus::Collectable {
public:
  void answered(unsigned code);
  std::atomic<int> in_flight{0};
  std::vector<prometheus::MetricFamily> Collect() const override;

private:
  mutable std::mutex mutex_;
  mutable std::map<unsigned, double> codes_;
};
