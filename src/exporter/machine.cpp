#include "machine.h"

#include "info.h"
#include "platform/platform.h"

namespace {

// The system's text for NAME, "" where it has none.
std::string ask(const char *name) {
  char text[1024];
  size_t length = sizeof text;
  if (sysctlbyname(name, text, &length, nullptr, 0) != 0 || length == 0 || length > sizeof text) {
    return "";
  }
  // The answer counts its zero byte; one without it is taken as far as it goes.
  std::string answer(text, length);
  return answer.substr(0, answer.find('\0'));
}

} // namespace

std::vector<prometheus::ClientMetric::Label> machine_labels(std::string &why) {
  const char *const names[][2] = {{"model", "hw.model"},
                                  {"chip", "machdep.cpu.brand_string"},
                                  {"os_version", "kern.osproductversion"}};
  char err[4096] = "";
  bool readable = platform_start(err, sizeof err) != 0;
  if (!readable) {
    why = err;
  }
  std::vector<prometheus::ClientMetric::Label> labels;
  for (const auto &name : names) {
    labels.push_back({name[0], readable ? label_text(ask(name[1])) : ""});
  }
  return labels;
}
