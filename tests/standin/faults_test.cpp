// Fault injection: every platform call the plugin makes fails in turn, through the stand-in's
// fault switches (at start-up or from the first cycle on) and through the profile's failing
// entries, result bytes and by-index failures. Each time the reply must still be complete and
// valid (reply_check), lack exactly what the failed call would have given, write nothing to
// standard error, and keep no CF object or IOKit service from one cycle to the next.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "boot.h"
#include "json_check.h"
#include "support.h"

namespace {

struct Line {
  const char *key, *text;
};

// Two HID services, two SMC temperature keys, one fan with its limits, the system power.
const Line MACHINE[] = {
    {"hid1", "hid 45.5 \"PMU tdie1\""},    {"hid2", "hid 36.25 \"NAND CH0 temp\""},
    {"Tp01", "smc Tp01 \"flt \" 4 =52.5"}, {"Te05", "smc Te05 \"flt \" 4 =44"},
    {"FNum", "smc FNum \"ui8 \" 1 =1"},    {"F0Ac", "smc F0Ac \"flt \" 4 =1200"},
    {"F0Mn", "smc F0Mn \"flt \" 4 =0"},    {"F0Mx", "smc F0Mx \"flt \" 4 =4900"},
    {"PSTR", "smc PSTR \"flt \" 4 =12.5"},
};

// The machine with some lines replaced (same key) or added (new key, in front).
std::string machine(const std::vector<Line> &changes) {
  std::string text;
  for (const Line &c : changes) {
    bool replaces = false;
    for (const Line &l : MACHINE)
      replaces |= std::string(l.key) == c.key;
    if (!replaces)
      text += std::string(c.text) + "\n";
  }
  for (const Line &l : MACHINE) {
    const char *line = l.text;
    for (const Line &c : changes)
      if (std::string(l.key) == c.key)
        line = c.text;
    if (line[0] != '\0')
      text += std::string(line) + "\n";
  }
  return text;
}

std::string sensor(const char *name, const char *group, const char *source, const char *c) {
  std::string g = group != nullptr ? std::string("\"") + group + "\"" : "null";
  return std::string("{\"name\":\"") + name + "\",\"group\":" + g + ",\"source\":\"" + source +
         "\",\"c\":" + c + "}";
}

const std::string TDIE = sensor("PMU tdie1", "soc", "hid", "45.50");
const std::string NAND = sensor("NAND CH0 temp", "ssd", "hid", "36.25");
const std::string TP01 = sensor("Tp01", "cpu-p", "smc", "52.50");
const std::string TE05 = sensor("Te05", "cpu-e", "smc", "44.00");
const std::string FAN = "{\"name\":\"Fan 1\",\"rpm\":1200,\"min\":0,\"max\":4900}";
const std::string POWER = "\"system_w\":12.50";

// The reply from "fans" on: the fans, the power and the sensors.
std::string tail(const std::string &fans, const std::string &power,
                 const std::vector<std::string> &sensors) {
  std::string text = "\"fans\":[" + fans + "],\"power\":{" + power + "},\"sensors\":[";
  for (size_t i = 0; i < sensors.size(); i++)
    text += (i > 0 ? "," : "") + sensors[i];
  return text + "]}\n";
}

std::string tail_of(const std::string &reply) {
  size_t at = reply.find("\"fans\":");
  return at == std::string::npos ? reply : reply.substr(at);
}

enum When { AT_START, FROM_FIRST_CYCLE };

struct Fault {
  const char *what;
  std::vector<Line> profile; // changes to the machine
  unsigned faults;           // stand-in fault switches
  When when;
  std::string expected; // the reply from "fans" on
};

const std::string HID_ONLY = tail("", "", {TDIE, NAND});
const std::string SMC_ONLY = tail(FAN, POWER, {TP01, TE05});
const std::string NO_SMC_SENSORS = tail(FAN, POWER, {TDIE, NAND});

const std::vector<Fault> &faults() {
  static const std::vector<Fault> cases = {
      {"nothing fails", {}, 0, AT_START, tail(FAN, POWER, {TDIE, NAND, TP01, TE05})},
      // IOKit: the AppleSMC service and its user client.
      {"no AppleSMC service", {}, STANDIN_FAULT_NO_SMC_SERVICE, AT_START, HID_ONLY},
      {"IOServiceOpen fails", {}, STANDIN_FAULT_OPEN_FAILS, AT_START, HID_ONLY},
      {"IOServiceOpen yields handle 0", {}, STANDIN_FAULT_OPEN_HANDLE_0, AT_START, HID_ONLY},
      {"every exchange fails from start-up on", {}, STANDIN_FAULT_EXCHANGE, AT_START, HID_ONLY},
      {"every exchange fails after start-up",
       {},
       STANDIN_FAULT_EXCHANGE,
       FROM_FIRST_CYCLE,
       HID_ONLY},
      // The key count and the key walk.
      {"#KEY key info fails", {{"#KEY", "smc #KEY ui32 4 fail"}}, 0, AT_START, NO_SMC_SENSORS},
      {"#KEY key info answers 0x84",
       {{"#KEY", "smc #KEY ui32 4 00000009 info-result=0x84"}},
       0,
       AT_START,
       NO_SMC_SENSORS},
      {"#KEY read answers 0x85",
       {{"#KEY", "smc #KEY ui32 4 00000009 read-result=0x85"}},
       0,
       AT_START,
       NO_SMC_SENSORS},
      {"#KEY of size 0", {{"#KEY", "smc #KEY ui32 0 -"}}, 0, AT_START, NO_SMC_SENSORS},
      {"by-index exchange fails for Tp01",
       {{"fail", "smc-index-fail 0"}},
       0,
       AT_START,
       tail(FAN, POWER, {TDIE, NAND, TE05})},
      {"by-index exchange fails for every index",
       {{"f0", "smc-index-fail 0"},
        {"f1", "smc-index-fail 1"},
        {"f2", "smc-index-fail 2"},
        {"f3", "smc-index-fail 3"},
        {"f4", "smc-index-fail 4"},
        {"f5", "smc-index-fail 5"},
        {"f6", "smc-index-fail 6"}},
       0,
       AT_START,
       NO_SMC_SENSORS},
      // Reads of single keys: the key-info exchange, its result byte, the read's result byte.
      {"Tp01 key info fails",
       {{"Tp01", "smc Tp01 \"flt \" 4 fail"}},
       0,
       AT_START,
       tail(FAN, POWER, {TDIE, NAND, TE05})},
      {"Tp01 key info answers 0x84",
       {{"Tp01", "smc Tp01 \"flt \" 4 =52.5 info-result=0x84"}},
       0,
       AT_START,
       tail(FAN, POWER, {TDIE, NAND, TE05})},
      {"Te05 read answers 0x85",
       {{"Te05", "smc Te05 \"flt \" 4 =44 read-result=0x85"}},
       0,
       AT_START,
       tail(FAN, POWER, {TDIE, NAND, TP01})},
      {"FNum fails",
       {{"FNum", "smc FNum \"ui8 \" 1 fail"}},
       0,
       AT_START,
       tail("", POWER, {TDIE, NAND, TP01, TE05})},
      {"F0Ac read answers 0x85",
       {{"F0Ac", "smc F0Ac \"flt \" 4 =1200 read-result=0x85"}},
       0,
       AT_START,
       tail("", POWER, {TDIE, NAND, TP01, TE05})},
      {"F0Mn key info fails",
       {{"F0Mn", "smc F0Mn \"flt \" 4 fail"}},
       0,
       AT_START,
       tail("{\"name\":\"Fan 1\",\"rpm\":1200,\"max\":4900}", POWER, {TDIE, NAND, TP01, TE05})},
      {"F0Mx key info answers 0x84",
       {{"F0Mx", "smc F0Mx \"flt \" 4 =4900 info-result=0x84"}},
       0,
       AT_START,
       tail("{\"name\":\"Fan 1\",\"rpm\":1200,\"min\":0}", POWER, {TDIE, NAND, TP01, TE05})},
      {"PSTR fails",
       {{"PSTR", "smc PSTR \"flt \" 4 fail"}},
       0,
       AT_START,
       tail(FAN, "", {TDIE, NAND, TP01, TE05})},
      // The HID event system and CoreFoundation.
      {"no HID event system client", {}, STANDIN_FAULT_NO_HID_CLIENT, AT_START, SMC_ONLY},
      {"no services array", {}, STANDIN_FAULT_NO_SERVICES, AT_START, SMC_ONLY},
      {"CF create fails at start-up", {}, STANDIN_FAULT_CF_CREATE, AT_START, SMC_ONLY},
      {"only the matching dictionary cannot be created",
       {},
       STANDIN_FAULT_DICTIONARY_CREATE,
       AT_START,
       SMC_ONLY},
      {"CF create fails after start-up",
       {},
       STANDIN_FAULT_CF_CREATE,
       FROM_FIRST_CYCLE,
       tail(FAN, POWER, {TDIE, NAND, TP01, TE05})},
      {"no Product property",
       {},
       STANDIN_FAULT_NO_PROPERTY,
       FROM_FIRST_CYCLE,
       tail(FAN, POWER,
            {sensor("HID sensor", nullptr, "hid", "45.50"),
             sensor("HID sensor", nullptr, "hid", "36.25"), TP01, TE05})},
      {"no event", {}, STANDIN_FAULT_NO_EVENT, FROM_FIRST_CYCLE, SMC_ONLY},
      {"a service without an event",
       {{"hid1", "hid - \"PMU tdie1\""}},
       0,
       AT_START,
       tail(FAN, POWER, {NAND, TP01, TE05})},
      {"string conversion fails",
       {},
       STANDIN_FAULT_CONVERSION,
       FROM_FIRST_CYCLE,
       tail(FAN, POWER,
            {sensor("HID sensor", nullptr, "hid", "45.50"),
             sensor("HID sensor", nullptr, "hid", "36.25"), TP01, TE05})},
      {"everything fails at once", {}, 0x7FF, AT_START, tail("", "", {})},
  };
  return cases;
}

} // namespace

TEST(Faults, EachFailedCallLeavesOutOnlyWhatItWouldHaveGiven) {
  for (const Fault &f : faults()) {
    SCOPED_TRACE(f.what);
    StreamCapture err(stderr);
    standin_reset();
    forget_sources();
    std::string profile = machine(f.profile);
    char why[512];
    ASSERT_EQ(standin_load(profile.c_str(), "faults.profile", why, sizeof why), 1) << why;
    if (f.when == AT_START)
      standin_set_faults(f.faults);
    hid_open();
    smc_open();
    if (smc != 0)
      smc_discover_keys();
    standin_set_faults(f.faults);
    long live = standin_live_objects();
    for (int cycle = 0; cycle < 3; cycle++) {
      std::string reply = capture_stdout(sample);
      EXPECT_EQ(reply_check(reply.data(), reply.size(), why, sizeof why), 1) << why << "\n"
                                                                             << reply;
      EXPECT_EQ(tail_of(reply), f.expected) << "cycle " << cycle;
      EXPECT_EQ(standin_live_objects(), live) << "cycle " << cycle;
      EXPECT_EQ(standin_live_io_objects(), 0) << "cycle " << cycle;
    }
    EXPECT_EQ(err.take(), "");
  }
  standin_reset();
  forget_sources();
}

// The faults a profile can describe reach the executable too: the same replies, a clean exit,
// nothing on standard error.
TEST(Faults, ProfileFaultsThroughTheExecutable) {
  for (const Fault &f : faults()) {
    if (f.faults != 0)
      continue; // the fault switches are an API of the stand-in, not of the executable
    SCOPED_TRACE(f.what);
    std::string profile = temp_file(machine(f.profile));
    RunResult r = run_plugin({}, "sample\nsample\nquit\n", {"VELMORIN_TEMPS_MACHINE=" + profile});
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.rfind(HANDSHAKE, 0), 0u) << r.out;
    size_t first = strlen(HANDSHAKE), second = r.out.find('\n', first) + 1;
    std::string one = r.out.substr(first, second - first), two = r.out.substr(second);
    char why[512];
    EXPECT_EQ(reply_check(one.data(), one.size(), why, sizeof why), 1) << why;
    EXPECT_EQ(tail_of(one), f.expected);
    EXPECT_EQ(two, one);
  }
}
