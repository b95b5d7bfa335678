// What this exporter is: its version, the commit and branch it was built from, the build's
// date and the compiler that built it, as velmorin_temps_build_info and --version give them.
#pragma once

#include <prometheus/client_metric.h>
#include <string>
#include <vector>

// The labels version, revision, branch, build_date and compiler. The revision and branch are
// the checkout's when the build was made, the build date the commit's (revision.cmake); each
// "unknown" for a build outside a checkout (a source archive).
std::vector<prometheus::ClientMetric::Label> build_labels();

// --version's text, as Prometheus's programs write theirs: the version, branch and revision on
// the first line, then the build date, the compiler and the platform.
std::string version_text();
