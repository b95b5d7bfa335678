// HID product names at the edge of the plugin's 64-byte name buffer, in whole processes: a name
// of up to 63 bytes is reported as it is, a longer one (ASCII or not), one that does not
// convert and a "Product" that is no string under the default name "HID sensor", and a
// recording keeps each as it is so that its replay names it alike.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

std::string repeat(const std::string &part, int times) {
  std::string s;
  for (int i = 0; i < times; i++)
    s += part;
  return s;
}

const std::string E_ACUTE = "\xc3\xa9"; // two bytes of UTF-8, as the recorder writes them

struct Reading {
  std::string name;
  const char *c; // as the reply writes it
};

// The --once output on a machine of HID sensors without a group.
std::string once_output(const std::vector<Reading> &readings) {
  std::string out =
      std::string(HANDSHAKE) + "{\"ok\":true,\"groups\":[],\"fans\":[],\"power\":{},\"sensors\":[";
  for (size_t i = 0; i < readings.size(); i++)
    out += std::string(i > 0 ? "," : "") + "{\"name\":\"" + readings[i].name +
           "\",\"group\":null,\"source\":\"hid\",\"c\":" + readings[i].c + "}";
  return out + "]}\n";
}

std::string plugin_once(const std::string &profile) {
  RunResult r = run_plugin({"--once"}, "", {"VELMORIN_TEMPS_MACHINE=" + profile});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return r.out;
}

// The hid lines of the recorder's output on a profile.
std::string recorded_hid_lines(const std::string &profile) {
  RunResult r = run_program(VT_RECORD_EXE, {}, "", {"VELMORIN_TEMPS_MACHINE=" + profile});
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream in(r.out);
  std::string line, hid;
  while (std::getline(in, line))
    if (line.rfind("hid ", 0) == 0)
      hid += line + "\n";
  return hid;
}

struct NameCase {
  const char *what;
  std::string product;  // the service's "Product", as the recorder writes it between quotes
  std::string reported; // the sensor's name in the reply
};

std::vector<NameCase> name_cases() {
  return {
      {"63 bytes of ASCII", repeat("A", 63), repeat("A", 63)},
      {"64 bytes of ASCII", repeat("B", 64), "HID sensor"},
      {"63 bytes, not ASCII", repeat(E_ACUTE, 31) + "x", repeat(E_ACUTE, 31) + "x"},
      {"64 bytes, not ASCII", repeat(E_ACUTE, 32), "HID sensor"},
      {"200 bytes, not ASCII", repeat(E_ACUTE, 100), "HID sensor"},
  };
}

TEST(HidNames, OnlyANameThatFitsIsReported) {
  for (const NameCase &c : name_cases()) {
    SCOPED_TRACE(c.what);
    std::string profile = temp_file("hid 40 \"" + c.product + "\"\n");
    EXPECT_EQ(plugin_once(profile), once_output({{c.reported, "40.00"}}));
  }
}

// The recorder converts into a buffer far larger than the plugin's: the name is recorded whole
// and the replay's conversion fails where the machine's did.
TEST(HidNames, ARecordingKeepsTheWholeNameAndReplaysAlike) {
  for (const NameCase &c : name_cases()) {
    SCOPED_TRACE(c.what);
    std::string line = "hid 40 \"" + c.product + "\"\n";
    std::string recording = temp_file(recorded_hid_lines(temp_file(line)));
    EXPECT_EQ(read_file(recording), line);
    EXPECT_EQ(plugin_once(recording), once_output({{c.reported, "40.00"}}));
  }
}

// Names of 16384 bytes or more do not fit the recorder's buffer: recorded as a string that does
// not convert, which the replay reports as the default name, as the machine's own conversion
// fails. The buffer of a failed conversion (zeroed, or holding part of the name) is never
// recorded.
TEST(HidNames, ANameTooLongToRecordIsRecordedAsNotConverting) {
  std::string profile = temp_file("hid 40 one\n"
                                  "hid 41 " +
                                  repeat("C", 16383) +
                                  "\n"
                                  "hid 42 " +
                                  repeat("D", 16384) +
                                  "\n"
                                  "hid 43 \"" +
                                  repeat(E_ACUTE, 8192) + "\"\n");
  std::string recorded = recorded_hid_lines(profile);
  EXPECT_EQ(recorded, "hid 40 \"one\"\nhid 41 \"" + repeat("C", 16383) +
                          "\"\nhid 42 - product=unconvertible\nhid 43 - product=unconvertible\n");
  std::string expected = once_output({{"one", "40.00"},
                                      {"HID sensor", "41.00"},
                                      {"HID sensor", "42.00"},
                                      {"HID sensor", "43.00"}});
  EXPECT_EQ(plugin_once(profile), expected);
  EXPECT_EQ(plugin_once(temp_file(recorded)), expected);
}

// A "Product" comes from the service's driver and may be anything: one that is no string, or a
// string that does not convert, names the service "HID sensor" and stops nothing. The recorder
// writes each as it is, says how many names it could not read, and the replay answers alike,
// call for call.
TEST(HidNames, AProductThatIsNoTextGivesTheDefaultNameAndIsRecordedAsItIs) {
  const std::string lines = "hid 40 - product=number\n"
                            "hid 41 - product=data\n"
                            "hid 42 - product=other\n"
                            "hid 43 - product=unconvertible\n"
                            "hid 44 \"after\"\n";
  std::string profile = temp_file(lines);
  const std::string expected = once_output({{"HID sensor", "40.00"},
                                            {"HID sensor", "41.00"},
                                            {"HID sensor", "42.00"},
                                            {"HID sensor", "43.00"},
                                            {"after", "44.00"}});
  RunResult r = run_program(VT_RECORD_EXE, {}, "", {"VELMORIN_TEMPS_MACHINE=" + profile});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "velmorin-temps-record: no SMC service: the recording holds the HID services "
                   "only\nvelmorin-temps-record: 4 HID service names could not be read\n");
  std::string recording = temp_file(r.out);
  EXPECT_EQ(recorded_hid_lines(recording), lines);

  std::string traces[2];
  const std::string machines[2] = {profile, recording};
  for (int i = 0; i < 2; i++) {
    traces[i] = temp_file("");
    RunResult once =
        run_plugin({"--once"}, "",
                   {"VELMORIN_TEMPS_MACHINE=" + machines[i], "VELMORIN_TEMPS_TRACE=" + traces[i]});
    EXPECT_EQ(once.status, 0) << once.err;
    EXPECT_EQ(once.err, "");
    EXPECT_EQ(once.out, expected);
  }
  EXPECT_EQ(read_file(traces[1]), read_file(traces[0]));
}

// The recorder says how many names it could not read: one as well as many, none not at all.
TEST(HidNames, TheRecorderCountsTheNamesItCouldNotRead) {
  struct Case {
    const char *lines, *note;
  } cases[] = {
      {"hid 40 - product=number\nhid 41 \"named\"\n",
       "velmorin-temps-record: 1 HID service names could not be read\n"},
      {"hid 41 \"named\"\n", ""},
  };
  const std::string no_smc =
      "velmorin-temps-record: no SMC service: the recording holds the HID services only\n";
  for (const Case &c : cases) {
    RunResult r =
        run_program(VT_RECORD_EXE, {}, "", {"VELMORIN_TEMPS_MACHINE=" + temp_file(c.lines)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, no_smc + c.note) << c.lines;
  }
}

} // namespace
