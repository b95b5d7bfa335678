#include "build_info.h"

#include "build_revision.h"
#include "version.h"

std::vector<prometheus::ClientMetric::Label> build_labels() {
  return {{"version", VELMORIN_TEMPS_VERSION},
          {"revision", VELMORIN_TEMPS_REVISION},
          {"compiler", VELMORIN_TEMPS_COMPILER}};
}
