// Which Mac this is: its model identifier, chip and macOS version, as the system names them
// (in the emulating build, as the machine profile of VELMORIN_TEMPS_MACHINE names them).
#pragma once

#include <prometheus/client_metric.h>
#include <string>
#include <vector>

// The labels model, chip and os_version of velmorin_temps_machine_info, each made a label
// value with label_text; "" for a name the system does not give. Read once: the machine does
// not change under a running exporter. WHY says what went wrong when the platform could not be
// read at all (every value is then "").
std::vector<prometheus::ClientMetric::Label> machine_labels(std::string &why);
