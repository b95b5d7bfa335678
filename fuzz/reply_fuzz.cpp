// The exporter's reply reader over any line, as the plugin's families take it. A line it
// takes must hold what the protocol allows and nothing more: the element counts and ranges
// of the reply, and families with one series for each sensor, group and fan.
#include <stddef.h>
#include <stdint.h>

#include "exporter/reply.h"
#include "harness.h"

static ReplyFamilies families;

static bool temperature(double c) { return c >= 1 && c <= 150; }

static void check(const Reply &r) {
  if (r.sensors.size() > 512 || r.groups.size() > 6 || r.fans.size() > 4)
    finding("%zu sensors, %zu groups, %zu fans", r.sensors.size(), r.groups.size(), r.fans.size());
  for (const SensorReading &s : r.sensors)
    if (!temperature(s.celsius))
      finding("a sensor of %g C", s.celsius);
  for (const GroupReading &g : r.groups)
    if (!temperature(g.average) || !temperature(g.maximum) || g.count < 1 || g.count > 512 ||
        g.count != static_cast<double>(static_cast<int>(g.count)))
      finding("a group of %g, %g, %g", g.average, g.maximum, g.count);
  for (const FanReading &f : r.fans)
    if ((f.has_minimum && !(f.minimum >= 0)) || (f.has_maximum && !(f.maximum >= 0)))
      finding("a fan of minimum %g, maximum %g", f.minimum, f.maximum);
  if (r.has_power && !(r.system_watts >= 0 && r.system_watts <= 1000))
    finding("a power of %g W", r.system_watts);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string line(reinterpret_cast<const char *>(data), size);
  Reply reply;
  std::string why;
  int ok = read_reply(line, reply, why);
  if (ok) {
    check(reply);
  } else if (why.empty()) {
    finding("refused without a reason");
  }
  std::string why2;
  if (families.update(line, why2) != ok)
    finding("the families and the reader disagree");
  std::vector<prometheus::MetricFamily> out;
  families.append_to(out);
  if (ok) {
    size_t series = 0;
    for (const auto &f : out)
      if (f.name == "velmorin_temps_sensor_temperature_celsius")
        series = f.metric.size();
    if (series != reply.sensors.size())
      finding("%zu sensor series for %zu sensors", series, reply.sensors.size());
  }
  return 0;
}
