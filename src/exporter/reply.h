// The plugin's lines read as the protocol defines them, and its reply documents kept as metric
// families from one scrape to the next.
#pragma once

#include <prometheus/metric_family.h>
#include <string>
#include <vector>

// 1 when LINE is the handshake of protocol 1 of a temperature plugin, with the plugin's
// version; 0 with the reason.
int read_handshake(const std::string &line, std::string &version, std::string &why);

// One reply document's readings, as the reply writes them.
struct SensorReading {
  std::string name;
  std::string group; // "" for null
  std::string source;
  double celsius = 0;
};
struct GroupReading {
  std::string id;
  double average = 0;
  double maximum = 0;
  double count = 0;
};
struct FanReading {
  std::string name;
  double rpm = 0;
  double minimum = 0;
  double maximum = 0;
  bool has_minimum = false;
  bool has_maximum = false;
};
struct Reply {
  std::vector<SensorReading> sensors;
  std::vector<GroupReading> groups;
  std::vector<FanReading> fans;
  bool has_power = false;
  double system_watts = 0;
};

// 1 when LINE is a reply document, read into REPLY: an object of exactly the protocol's
// members, each of its type, "ok" true. 0 with the reason. The line is read as a stream of
// tokens and given up at the first one out of place, so that nothing of it is built but the
// readings: no document, no nesting deeper than the reply's own.
int read_reply(const std::string &line, Reply &reply, std::string &why);

// The readings of the last good reply as metric families: each sensor, each group's
// average, maximum and count, each fan's speed, minimum and maximum, and the system power.
// Only what the reply holds is there: a family with no value is left out. The values are the
// reply's numbers as written. A reply of the same sensors, groups and fans as the one before
// changes only the values of the families kept.
class ReplyFamilies {
public:
  ReplyFamilies();
  // 1 when LINE is a reply document, which the families now show; 0 with the reason, the
  // families unchanged.
  int update(const std::string &line, std::string &why);
  // Appends the families that hold a value.
  void append_to(std::vector<prometheus::MetricFamily> &families) const;

private:
  void rebuild();
  void set_values();

  Reply reply_;
  Reply next_;
  std::vector<prometheus::MetricFamily> families_;
};
