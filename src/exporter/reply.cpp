#include "reply.h"

#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

using nlohmann::json;
using prometheus::ClientMetric;
using prometheus::MetricFamily;
using prometheus::MetricType;

namespace {

// An object whose members are exactly REQUIRED and some of OPTIONAL, each of its type.
struct Member {
  const char *name;
  json::value_t type; // number_float stands for any number
  bool optional;
  bool nullable = false;
};

bool of_type(const json &value, json::value_t type) {
  if (type == json::value_t::number_float) {
    return value.is_number();
  }
  if (type == json::value_t::number_unsigned) {
    return value.is_number_unsigned();
  }
  return value.type() == type;
}

int check_object(const json &object, std::initializer_list<Member> members, const char *what,
                 std::string &why) {
  if (!object.is_object()) {
    why = std::string(what) + " is not an object";
    return 0;
  }
  size_t known = 0;
  for (const Member &m : members) {
    auto it = object.find(m.name);
    if (it == object.end()) {
      if (!m.optional) {
        why = std::string(what) + " without \"" + m.name + "\"";
        return 0;
      }
      continue;
    }
    known++;
    if (!of_type(*it, m.type) && !(m.nullable && it->is_null())) {
      why = std::string(what) + "'s \"" + m.name + "\" has the wrong type";
      return 0;
    }
  }
  if (known != object.size()) {
    why = std::string(what) + " with a member the protocol does not have";
    return 0;
  }
  return 1;
}

MetricFamily gauge(const char *name, const char *help) {
  return MetricFamily{name, help, MetricType::Gauge, {}};
}

void add(MetricFamily &family, std::vector<ClientMetric::Label> labels, double value) {
  ClientMetric metric;
  metric.label = std::move(labels);
  metric.gauge.value = value;
  family.metric.push_back(std::move(metric));
}

void keep(std::vector<MetricFamily> &out, MetricFamily &family) {
  if (!family.metric.empty()) {
    out.push_back(std::move(family));
  }
}

} // namespace

int read_handshake(const std::string &line, std::string &version, std::string &why) {
  json doc = json::parse(line, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    why = "the first line is not a JSON object";
    return 0;
  }
  auto protocol = doc.find("velmorin_plugin");
  if (protocol == doc.end() || !protocol->is_number_integer() || *protocol != 1) {
    why = "the first line is not the handshake of protocol 1";
    return 0;
  }
  auto kind = doc.find("kind");
  if (kind == doc.end() || !kind->is_string() || *kind != "temperatures") {
    why = "the plugin is not of kind \"temperatures\"";
    return 0;
  }
  auto v = doc.find("version");
  version = v != doc.end() && v->is_string() ? v->get<std::string>() : "";
  return 1;
}

int reply_families(const std::string &line, std::vector<MetricFamily> &families, std::string &why) {
  json doc = json::parse(line, nullptr, false);
  if (doc.is_discarded()) {
    why = "a line that is not JSON";
    return 0;
  }
  using T = json::value_t;
  if (!check_object(doc,
                    {{"ok", T::boolean, false},
                     {"groups", T::array, false},
                     {"fans", T::array, false},
                     {"power", T::object, false},
                     {"sensors", T::array, false}},
                    "the reply", why)) {
    return 0;
  }
  if (doc["ok"] != true) {
    why = "a reply with \"ok\" false";
    return 0;
  }

  std::vector<MetricFamily> out;
  MetricFamily sensor = gauge("velmorin_temps_sensor_temperature_celsius",
                              "Temperature of one sensor; occurrence tells sensors of the same "
                              "source and name apart (1 for the first in the reply)");
  std::map<std::pair<std::string, std::string>, int> seen;
  for (const json &s : doc["sensors"]) {
    if (!check_object(s,
                      {{"name", T::string, false},
                       {"group", T::string, false, true},
                       {"source", T::string, false},
                       {"c", T::number_float, false}},
                      "a sensor", why)) {
      return 0;
    }
    std::string name = s["name"].get<std::string>();
    std::string source = s["source"].get<std::string>();
    std::string group = s["group"].is_null() ? "" : s["group"].get<std::string>();
    int occurrence = ++seen[{source, name}];
    add(sensor,
        {{"name", name},
         {"source", source},
         {"group", group},
         {"occurrence", std::to_string(occurrence)}},
        s["c"].get<double>());
  }

  MetricFamily average = gauge("velmorin_temps_group_average_celsius",
                               "Mean of the readings of one temperature group");
  MetricFamily maximum =
      gauge("velmorin_temps_group_maximum_celsius", "Largest reading of one temperature group");
  MetricFamily count =
      gauge("velmorin_temps_group_sensors", "Number of readings in one temperature group");
  for (const json &g : doc["groups"]) {
    if (!check_object(g,
                      {{"id", T::string, false},
                       {"label", T::string, false},
                       {"note", T::string, false},
                       {"avg", T::number_float, false},
                       {"max", T::number_float, false},
                       {"n", T::number_unsigned, false}},
                      "a group", why)) {
      return 0;
    }
    std::string id = g["id"].get<std::string>();
    add(average, {{"group", id}}, g["avg"].get<double>());
    add(maximum, {{"group", id}}, g["max"].get<double>());
    add(count, {{"group", id}}, g["n"].get<double>());
  }

  MetricFamily speed = gauge("velmorin_temps_fan_speed_rpm", "Current speed of one fan");
  MetricFamily fan_min =
      gauge("velmorin_temps_fan_minimum_speed_rpm", "Minimum speed of one fan, where read");
  MetricFamily fan_max =
      gauge("velmorin_temps_fan_maximum_speed_rpm", "Maximum speed of one fan, where read");
  for (const json &f : doc["fans"]) {
    if (!check_object(f,
                      {{"name", T::string, false},
                       {"rpm", T::number_float, false},
                       {"min", T::number_float, true},
                       {"max", T::number_float, true}},
                      "a fan", why)) {
      return 0;
    }
    std::string name = f["name"].get<std::string>();
    add(speed, {{"name", name}}, f["rpm"].get<double>());
    if (f.contains("min")) {
      add(fan_min, {{"name", name}}, f["min"].get<double>());
    }
    if (f.contains("max")) {
      add(fan_max, {{"name", name}}, f["max"].get<double>());
    }
  }

  const json &power = doc["power"];
  if (!check_object(power, {{"system_w", T::number_float, true}}, "the power", why)) {
    return 0;
  }
  MetricFamily system = gauge("velmorin_temps_system_power_watts", "Total system power");
  if (power.contains("system_w")) {
    add(system, {}, power["system_w"].get<double>());
  }

  for (MetricFamily *f :
       {&sensor, &average, &maximum, &count, &speed, &fan_min, &fan_max, &system}) {
    keep(out, *f);
  }
  for (MetricFamily &f : out) {
    families.push_back(std::move(f));
  }
  return 1;
}
