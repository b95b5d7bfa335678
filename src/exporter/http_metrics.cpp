#include "http_metrics.h"

#include <string>

using prometheus::ClientMetric;
using prometheus::MetricFamily;
using prometheus::MetricType;

void HttpMetrics::answered(unsigned code) {
  std::lock_guard<std::mutex> lock(mutex_);
  codes_[code]++;
}

std::vector<MetricFamily> HttpMetrics::Collect() const {
  MetricFamily requests{"promhttp_metric_handler_requests_total",
                        "Total number of scrapes by HTTP status code.",
                        MetricType::Counter,
                        {}};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // 200, 401 and 503 are always there, so that a rate() sees their first increase.
    for (unsigned code : {200U, 401U, 503U}) {
      (void)codes_.emplace(code, 0);
    }
    for (const auto &[code, count] : codes_) {
      ClientMetric metric;
      metric.label = {{"code", std::to_string(code)}};
      metric.counter.value = count;
      requests.metric.push_back(metric);
    }
  }
  ClientMetric flight;
  flight.gauge.value = in_flight.load();
  MetricFamily flying{"promhttp_metric_handler_requests_in_flight",
                      "Current number of scrapes being served.",
                      MetricType::Gauge,
                      {flight}};
  return {requests, flying};
}
