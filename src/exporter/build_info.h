// What this exporter is: its version, the commit it was built from and the compiler that built
// it, as velmorin_temps_build_info gives them.
#pragma once

#include <prometheus/client_metric.h>
#include <vector>

// The labels version, revision and compiler. The revision is the checkout's commit when the
// build was configured, "unknown" for a build outside one (a source archive).
std::vector<prometheus::ClientMetric::Label> build_labels();
