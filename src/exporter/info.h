// Info metrics: one series of value 1 whose labels say what something is, as
// velmorin_temps_machine_info and velmorin_temps_build_info do; fixed once made.
#pragma once

#include <prometheus/collectable.h>
#include <prometheus/metric_family.h>
#include <string>
#include <vector>

// The longest label value of an info metric, in bytes.
constexpr size_t INFO_LABEL_BYTES = 128;

// TEXT as a label value: well-formed UTF-8 without control characters (each byte that is not
// part of a well-formed sequence, and each control character, becomes U+FFFD), cut after at
// most INFO_LABEL_BYTES bytes at a character's end.
std::string label_text(const std::string &text);

class InfoCollector : public prometheus::Collectable {
public:
  // The label values are taken as they are: pass them through label_text where they come from
  // outside.
  InfoCollector(const char *name, const char *help,
                std::vector<prometheus::ClientMetric::Label> labels);
  std::vector<prometheus::MetricFamily> Collect() const override;

private:
  prometheus::MetricFamily family_;
};
