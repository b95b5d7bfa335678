#include "reply.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>

using nlohmann::json;
using prometheus::ClientMetric;
using prometheus::MetricFamily;
using prometheus::MetricType;

namespace {

// The events of nlohmann-json's SAX parser, each returning false to stop the parse with the
// reason in WHY. A line that is not JSON, or more than one value, is a parse error.
class Reader : public nlohmann::json_sax<json> {
public:
  explicit Reader(std::string &why) : why_(why) {}
  bool binary(binary_t & /*value*/) override { return stop("a line that is not JSON"); }
  bool parse_error(std::size_t /*position*/, const std::string & /*token*/,
                   const nlohmann::detail::exception & /*error*/) override {
    return stop("a line that is not JSON");
  }

protected:
  bool stop(const std::string &why) {
    why_ = why;
    return false;
  }

private:
  std::string &why_;
};

// The handshake: an object whose members velmorin_plugin, kind and version are taken; other
// members, whatever their contents, are passed over without being kept.
class HandshakeReader : public Reader {
public:
  using Reader::Reader;
  bool null() override { return value(); }
  bool boolean(bool /*value*/) override { return value(); }
  bool number_integer(number_integer_t number) override { return value(number == 1); }
  bool number_unsigned(number_unsigned_t number) override { return value(number == 1); }
  bool number_float(number_float_t /*number*/, const string_t & /*text*/) override {
    return value();
  }
  bool string(string_t &text) override { return value(false, &text); }
  bool start_object(std::size_t /*elements*/) override {
    if (depth_ > 0 && !value()) {
      return false;
    }
    depth_++;
    return true;
  }
  bool end_object() override {
    depth_--;
    return true;
  }
  bool start_array(std::size_t /*elements*/) override {
    if (!value()) {
      return false;
    }
    depth_++;
    return true;
  }
  bool end_array() override {
    depth_--;
    return true;
  }
  bool key(string_t &name) override {
    if (depth_ == 1) {
      member_ = name;
    }
    return true;
  }

  bool protocol_one_ = false;
  bool temperatures_ = false;
  std::string version_;

private:
  // One value: the handshake's member's when directly in the handshake object.
  bool value(bool one = false, const std::string *text = nullptr) {
    if (depth_ == 0) {
      return stop("the first line is not a JSON object");
    }
    if (depth_ == 1) {
      if (member_ == "velmorin_plugin") {
        protocol_one_ = one;
      } else if (member_ == "kind") {
        temperatures_ = text != nullptr && *text == "temperatures";
      } else if (member_ == "version") {
        version_ = text != nullptr ? *text : "";
      }
    }
    return true;
  }

  int depth_ = 0;
  std::string member_;
};

// What a member of the reply's objects must hold.
enum class Type { boolean, array, object, text, text_or_null, number, count };

struct Member {
  const char *name;
  Type type;
  bool optional;
};

// An object of the reply: exactly its members, each at most once, the optional ones maybe
// missing. Member indexes below are positions in these tables.
struct Shape {
  const char *what;
  const Member *members;
  unsigned size;
};

constexpr Member REPLY_MEMBERS[] = {{"ok", Type::boolean, false},
                                    {"groups", Type::array, false},
                                    {"fans", Type::array, false},
                                    {"power", Type::object, false},
                                    {"sensors", Type::array, false}};
constexpr Member GROUP_MEMBERS[] = {{"id", Type::text, false},    {"label", Type::text, false},
                                    {"note", Type::text, false},  {"avg", Type::number, false},
                                    {"max", Type::number, false}, {"n", Type::count, false}};
constexpr Member FAN_MEMBERS[] = {{"name", Type::text, false},
                                  {"rpm", Type::number, false},
                                  {"min", Type::number, true},
                                  {"max", Type::number, true}};
constexpr Member POWER_MEMBERS[] = {{"system_w", Type::number, true}};
constexpr Member SENSOR_MEMBERS[] = {{"name", Type::text, false},
                                     {"group", Type::text_or_null, false},
                                     {"source", Type::text, false},
                                     {"c", Type::number, false}};

constexpr Shape REPLY = {"the reply", REPLY_MEMBERS, 5};
constexpr Shape GROUP = {"a group", GROUP_MEMBERS, 6};
constexpr Shape FAN = {"a fan", FAN_MEMBERS, 4};
constexpr Shape POWER = {"the power", POWER_MEMBERS, 1};
constexpr Shape SENSOR = {"a sensor", SENSOR_MEMBERS, 4};

enum { OK, GROUPS, FANS, POWER_MEMBER, SENSORS };

constexpr size_t MOST_SENSORS = 512;
constexpr size_t MOST_GROUPS = 6;
constexpr size_t MOST_FANS = 4;

// The reply document, token by token, into a Reply. Where a token can stand is fixed by the
// protocol: the reply object, its three arrays of objects and its power object, and scalars
// in those objects. Any other token stops the parse, so nothing deeper is ever opened.
class ReplyReader : public Reader {
public:
  ReplyReader(Reply &reply, std::string &why) : Reader(why), reply_(reply) {}

  bool null() override { return scalar(Type::text_or_null); }
  bool boolean(bool value) override {
    if (!scalar(Type::boolean)) {
      return false;
    }
    ok_ = value;
    return true;
  }
  bool number_integer(number_integer_t value) override {
    return number(Type::number, static_cast<double>(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return number(Type::count, static_cast<double>(value));
  }
  bool number_float(number_float_t value, const string_t & /*text*/) override {
    return number(Type::number, value);
  }
  bool string(string_t &value) override {
    if (!scalar(Type::text)) {
      return false;
    }
    if (shape_ == &SENSOR) {
      SensorReading &s = reply_.sensors.back();
      (member_ == 0 ? s.name : member_ == 1 ? s.group : s.source) = value;
    } else if (shape_ == &GROUP && member_ == 0) {
      reply_.groups.back().id = value;
    } else if (shape_ == &FAN) {
      reply_.fans.back().name = value;
    }
    return true;
  }

  bool start_object(std::size_t /*elements*/) override {
    if (shape_ == nullptr) {
      return enter(&REPLY);
    }
    if (in_array_) {
      switch (array_) {
      case GROUPS:
        if (!room(reply_.groups.size(), MOST_GROUPS, "groups")) {
          return false;
        }
        reply_.groups.emplace_back();
        return enter(&GROUP);
      case FANS:
        if (!room(reply_.fans.size(), MOST_FANS, "fans")) {
          return false;
        }
        reply_.fans.emplace_back();
        return enter(&FAN);
      default:
        if (!room(reply_.sensors.size(), MOST_SENSORS, "sensors")) {
          return false;
        }
        reply_.sensors.emplace_back();
        return enter(&SENSOR);
      }
    }
    if (!value_of(Type::object)) {
      return false;
    }
    return enter(&POWER);
  }
  bool end_object() override {
    for (unsigned i = 0; i < shape_->size; i++) {
      if (!shape_->members[i].optional && !(seen_ & (1u << i))) {
        return stop(std::string(shape_->what) + " without \"" + shape_->members[i].name + "\"");
      }
    }
    if (shape_ == &REPLY) {
      shape_ = nullptr;
      return ok_ ? true : stop("a reply with \"ok\" false");
    }
    bool element = shape_ != &POWER;
    shape_ = &REPLY;
    seen_ = reply_seen_;
    member_ = element ? array_ : POWER_MEMBER;
    in_array_ = element;
    return true;
  }
  bool start_array(std::size_t /*elements*/) override {
    if (in_array_) {
      return stop(std::string(element_what()) + " is not an object");
    }
    if (!value_of(Type::array)) {
      return false;
    }
    in_array_ = true;
    array_ = member_;
    return true;
  }
  bool end_array() override {
    in_array_ = false;
    return true;
  }
  bool key(string_t &name) override {
    for (unsigned i = 0; i < shape_->size; i++) {
      if (name == shape_->members[i].name) {
        if (seen_ & (1u << i)) {
          return stop(std::string(shape_->what) + " with \"" + name + "\" twice");
        }
        seen_ |= 1u << i;
        member_ = static_cast<int>(i);
        return true;
      }
    }
    return stop(std::string(shape_->what) + " with a member the protocol does not have");
  }

private:
  bool enter(const Shape *shape) {
    if (shape == &REPLY) {
      reply_seen_ = 0;
    } else if (shape_ == &REPLY) {
      reply_seen_ = seen_;
    }
    shape_ = shape;
    seen_ = 0;
    member_ = -1;
    in_array_ = false;
    return true;
  }
  const char *element_what() const {
    return array_ == GROUPS ? "a group" : array_ == FANS ? "a fan" : "a sensor";
  }
  // A value of TYPE where the current member's value stands.
  bool value_of(Type type) {
    if (shape_ == nullptr) {
      return stop("the reply is not an object");
    }
    Type want = shape_->members[member_].type;
    bool fits = type == want || (want == Type::text_or_null && type == Type::text) ||
                (want == Type::number && type == Type::count);
    if (!fits) {
      return stop(std::string(shape_->what) + "'s \"" + shape_->members[member_].name +
                  "\" has the wrong type");
    }
    return true;
  }
  bool scalar(Type type) {
    if (in_array_) {
      return stop(std::string(element_what()) + " is not an object");
    }
    return value_of(type);
  }
  bool number(Type type, double value) {
    if (!scalar(type)) {
      return false;
    }
    if (!in_range(value)) {
      return stop(std::string(shape_->what) + "'s \"" + shape_->members[member_].name +
                  "\" is out of range");
    }
    if (shape_ == &SENSOR) {
      reply_.sensors.back().celsius = value;
    } else if (shape_ == &GROUP) {
      GroupReading &g = reply_.groups.back();
      (member_ == 3 ? g.average : member_ == 4 ? g.maximum : g.count) = value;
    } else if (shape_ == &FAN) {
      FanReading &f = reply_.fans.back();
      if (member_ == 1) {
        f.rpm = value;
      } else if (member_ == 2) {
        f.minimum = value;
        f.has_minimum = true;
      } else {
        f.maximum = value;
        f.has_maximum = true;
      }
    } else {
      reply_.has_power = true;
      reply_.system_watts = value;
    }
    return true;
  }

  // The ranges the plugin writes a number in, as printed: a temperature is kept only strictly
  // between 1 and 150 degrees, and at two decimals prints as 1.00 to 150.00; a group has 1 to
  // 512 readings; the system power is at least 0 W and less than 1000 W, and prints as 0.00 to
  // 1000.00; a fan's minimum is 0 or more, its maximum above 0, which prints as 0 when below
  // 0.5; its speed is written whatever it is. (A number too large for a double is no JSON to
  // the parser.)
  bool in_range(double value) const {
    if (shape_ == &SENSOR || (shape_ == &GROUP && member_ != 5)) {
      return value >= 1 && value <= 150;
    }
    if (shape_ == &GROUP) {
      return value >= 1 && value <= static_cast<double>(MOST_SENSORS);
    }
    if (shape_ == &POWER) {
      return value >= 0 && value <= 1000;
    }
    return member_ == 1 || value >= 0;
  }
  // Past the most elements an array of the reply holds (the plugin's tables: 512 sensors, six
  // groups, four fans), one more is out of range.
  bool room(size_t size, size_t most, const char *what) {
    if (size >= most) {
      return stop(std::string("more than ") + std::to_string(most) + " " + what);
    }
    return true;
  }

  Reply &reply_;
  const Shape *shape_ = nullptr; // the object the parse is in; nullptr before and after it
  unsigned seen_ = 0;            // its members read so far, a bit each
  unsigned reply_seen_ = 0;      // the reply's, while in one of its objects
  int member_ = -1;              // the member whose value comes next
  bool in_array_ = false;        // in the array of the reply's member ARRAY_
  int array_ = -1;
  bool ok_ = false;
};

MetricFamily gauge(const char *name, const char *help) {
  return MetricFamily{name, help, MetricType::Gauge, {}};
}

void add(MetricFamily &family, std::vector<ClientMetric::Label> labels) {
  ClientMetric metric;
  metric.label = std::move(labels);
  family.metric.push_back(std::move(metric));
}

bool same_names(const Reply &a, const Reply &b) {
  if (a.sensors.size() != b.sensors.size() || a.groups.size() != b.groups.size() ||
      a.fans.size() != b.fans.size() || a.has_power != b.has_power) {
    return false;
  }
  for (size_t i = 0; i < a.sensors.size(); i++) {
    const SensorReading &x = a.sensors[i];
    const SensorReading &y = b.sensors[i];
    if (x.name != y.name || x.source != y.source || x.group != y.group) {
      return false;
    }
  }
  for (size_t i = 0; i < a.groups.size(); i++) {
    if (a.groups[i].id != b.groups[i].id) {
      return false;
    }
  }
  for (size_t i = 0; i < a.fans.size(); i++) {
    const FanReading &x = a.fans[i];
    const FanReading &y = b.fans[i];
    if (x.name != y.name || x.has_minimum != y.has_minimum || x.has_maximum != y.has_maximum) {
      return false;
    }
  }
  return true;
}

// The families in their order of exposition.
enum { SENSOR_F, AVERAGE_F, MAXIMUM_F, COUNT_F, SPEED_F, FAN_MIN_F, FAN_MAX_F, POWER_F, FAMILIES };

} // namespace

int read_handshake(const std::string &line, std::string &version, std::string &why) {
  HandshakeReader reader(why);
  if (!json::sax_parse(line, &reader)) {
    why = "the first line is not a JSON object";
    return 0;
  }
  if (!reader.protocol_one_) {
    why = "the first line is not the handshake of protocol 1";
    return 0;
  }
  if (!reader.temperatures_) {
    why = "the plugin is not of kind \"temperatures\"";
    return 0;
  }
  version = reader.version_;
  return 1;
}

// Two groups of one id, or two fans of one name, would be the same series twice: the plugin
// writes each group and each fan once.
static int names_unique(const Reply &reply, std::string &why) {
  std::unordered_set<std::string> ids;
  for (const GroupReading &g : reply.groups) {
    if (!ids.insert(g.id).second) {
      why = "two groups with the id \"" + g.id + "\"";
      return 0;
    }
  }
  std::unordered_set<std::string> names;
  for (const FanReading &f : reply.fans) {
    if (!names.insert(f.name).second) {
      why = "two fans with the name \"" + f.name + "\"";
      return 0;
    }
  }
  return 1;
}

int read_reply(const std::string &line, Reply &reply, std::string &why) {
  reply.sensors.clear();
  reply.groups.clear();
  reply.fans.clear();
  reply.has_power = false;
  reply.system_watts = 0;
  ReplyReader reader(reply, why);
  return json::sax_parse(line, &reader) && names_unique(reply, why) ? 1 : 0;
}

ReplyFamilies::ReplyFamilies() {
  families_ = {
      gauge("velmorin_temps_sensor_temperature_celsius",
            "Temperature of one sensor; occurrence tells sensors of the same source and name "
            "apart (1 for the first in the reply)"),
      gauge("velmorin_temps_group_average_celsius",
            "Mean of the readings of one temperature group"),
      gauge("velmorin_temps_group_maximum_celsius", "Largest reading of one temperature group"),
      gauge("velmorin_temps_group_sensors", "Number of readings in one temperature group"),
      gauge("velmorin_temps_fan_speed_rpm", "Current speed of one fan"),
      gauge("velmorin_temps_fan_minimum_speed_rpm", "Minimum speed of one fan, where read"),
      gauge("velmorin_temps_fan_maximum_speed_rpm", "Maximum speed of one fan, where read"),
      gauge("velmorin_temps_system_power_watts", "Total system power"),
  };
}

int ReplyFamilies::update(const std::string &line, std::string &why) {
  if (!read_reply(line, next_, why)) {
    return 0;
  }
  bool same = same_names(next_, reply_);
  std::swap(reply_, next_);
  if (!same) {
    rebuild();
  }
  set_values();
  return 1;
}

// The series of the reply, with their labels and no values yet.
void ReplyFamilies::rebuild() {
  for (MetricFamily &f : families_) {
    f.metric.clear();
  }
  std::map<std::pair<std::string, std::string>, int> seen;
  for (const SensorReading &s : reply_.sensors) {
    int occurrence = ++seen[{s.source, s.name}];
    add(families_[SENSOR_F], {{"name", s.name},
                              {"source", s.source},
                              {"group", s.group},
                              {"occurrence", std::to_string(occurrence)}});
  }
  for (const GroupReading &g : reply_.groups) {
    for (int f : {AVERAGE_F, MAXIMUM_F, COUNT_F}) {
      add(families_[f], {{"group", g.id}});
    }
  }
  for (const FanReading &f : reply_.fans) {
    add(families_[SPEED_F], {{"name", f.name}});
    if (f.has_minimum) {
      add(families_[FAN_MIN_F], {{"name", f.name}});
    }
    if (f.has_maximum) {
      add(families_[FAN_MAX_F], {{"name", f.name}});
    }
  }
  if (reply_.has_power) {
    add(families_[POWER_F], {});
  }
}

void ReplyFamilies::set_values() {
  std::vector<ClientMetric> *m = nullptr;
  m = &families_[SENSOR_F].metric;
  for (size_t i = 0; i < reply_.sensors.size(); i++) {
    (*m)[i].gauge.value = reply_.sensors[i].celsius;
  }
  for (size_t i = 0; i < reply_.groups.size(); i++) {
    families_[AVERAGE_F].metric[i].gauge.value = reply_.groups[i].average;
    families_[MAXIMUM_F].metric[i].gauge.value = reply_.groups[i].maximum;
    families_[COUNT_F].metric[i].gauge.value = reply_.groups[i].count;
  }
  size_t minimum = 0;
  size_t maximum = 0;
  for (size_t i = 0; i < reply_.fans.size(); i++) {
    const FanReading &f = reply_.fans[i];
    families_[SPEED_F].metric[i].gauge.value = f.rpm;
    if (f.has_minimum) {
      families_[FAN_MIN_F].metric[minimum++].gauge.value = f.minimum;
    }
    if (f.has_maximum) {
      families_[FAN_MAX_F].metric[maximum++].gauge.value = f.maximum;
    }
  }
  if (reply_.has_power) {
    families_[POWER_F].metric[0].gauge.value = reply_.system_watts;
  }
}

void ReplyFamilies::append_to(std::vector<MetricFamily> &families) const {
  for (const MetricFamily &f : families_) {
    if (!f.metric.empty()) {
      families.push_back(f);
    }
  }
}
