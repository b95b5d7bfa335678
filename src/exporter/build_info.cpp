#include "build_info.h"

#include "build_revision.h"
#include "version.h"

namespace {

// The system and architecture built for, in Go's words as Prometheus's programs give theirs.
#if defined(__APPLE__)
#define VT_OS "darwin"
#elif defined(__linux__)
#define VT_OS "linux"
#else
#define VT_OS "unknown"
#endif
#if defined(__aarch64__)
#define VT_ARCH "arm64"
#elif defined(__x86_64__)
#define VT_ARCH "amd64"
#else
#define VT_ARCH "unknown"
#endif

} // namespace

std::vector<prometheus::ClientMetric::Label> build_labels() {
  return {{"version", VELMORIN_TEMPS_VERSION},
          {"revision", VELMORIN_TEMPS_REVISION},
          {"branch", VELMORIN_TEMPS_BRANCH},
          {"build_date", VELMORIN_TEMPS_BUILD_DATE},
          {"compiler", VELMORIN_TEMPS_COMPILER}};
}

std::string version_text() {
  return "velmorin-temps-exporter, version " VELMORIN_TEMPS_VERSION
         " (branch: " VELMORIN_TEMPS_BRANCH ", revision: " VELMORIN_TEMPS_REVISION ")\n"
         "  build date:       " VELMORIN_TEMPS_BUILD_DATE "\n"
         "  compiler:         " VELMORIN_TEMPS_COMPILER "\n"
         "  platform:         " VT_OS "/" VT_ARCH "\n";
}
