#include "info.h"

#include <utility>

using prometheus::ClientMetric;
using prometheus::MetricFamily;
using prometheus::MetricType;

namespace {

// The length (1 to 4) of the well-formed UTF-8 sequence at the start of S (N bytes), 0 for
// none: no overlong form, no surrogate, nothing above U+10FFFF.
size_t sequence_length(const unsigned char *s, size_t n) {
  unsigned char c = s[0];
  if (c < 0x80) {
    return 1;
  }
  size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                  : c >= 0xE0 && c <= 0xEF ? 3
                  : c >= 0xF0 && c <= 0xF4 ? 4
                                           : 0;
  if (length == 0 || length > n) {
    return 0;
  }
  // The second byte's range depends on the first; the later ones are any continuation byte.
  unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
  unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
  if (s[1] < low || s[1] > high) {
    return 0;
  }
  for (size_t i = 2; i < length; i++) {
    if ((s[i] & 0xC0) != 0x80) {
      return 0;
    }
  }
  return length;
}

bool is_control(const unsigned char *s, size_t length) {
  if (length == 1) {
    return s[0] < 0x20 || s[0] == 0x7F;
  }
  return length == 2 && s[0] == 0xC2 && s[1] < 0xA0; // U+0080 to U+009F
}

} // namespace

std::string label_text(const std::string &text) {
  static const char REPLACEMENT[] = "\xEF\xBF\xBD";
  const auto *s = reinterpret_cast<const unsigned char *>(text.data());
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t length = sequence_length(s + i, text.size() - i);
    bool replaced = length == 0 || is_control(s + i, length);
    size_t written = replaced ? 3 : length;
    if (out.size() + written > INFO_LABEL_BYTES) {
      break;
    }
    out.append(replaced ? REPLACEMENT : text.data() + i, written);
    i += length == 0 ? 1 : length;
  }
  return out;
}

InfoCollector::InfoCollector(const char *name, const char *help,
                             std::vector<ClientMetric::Label> labels)
    : family_{name, help, MetricType::Gauge, {}} {
  ClientMetric metric;
  metric.label = std::move(labels);
  metric.gauge.value = 1;
  family_.metric.push_back(std::move(metric));
}

std::vector<MetricFamily> InfoCollector::Collect() const { return {family_}; }
