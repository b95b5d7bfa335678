// The recorder on the emulated Mac: a recording replays as the machine it was made on (the
// plugin's first reply and its trace alike), recording it again gives the same profile, and
// the recorder only reads.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "record/record.h"
#include "sources/convert.h"
#include "sources/sources.h"
#include "standin/standin_support.h"
#include "support.h"
#include "version.h"

using namespace standin_test;

namespace {

// Failing indices, failing exchanges (a read alone too), result bytes, a duplicate key, text
// keys (one named as a sensor's), a key that is no sensor's, keys that only a read by name
// finds (the fourth fan's among them, and one whose read alone says "not found", which stays),
// and HID services without an event or a name.
const char FAILURES[] = "smc \"#KEY\" ui32 4 =11\n"
                        "smc Tp01 \"flt \" 4 =50\n"
                        "smc Tp05 \"flt \" 4 =51 info-result=0x85\n"
                        "smc Te05 \"flt \" 4 =45 read-result=0x85\n"
                        "smc Tg0f \"flt \" 4 fail\n"
                        "smc Ts01 \"flt \" 4 =52\n"
                        "smc Tp01 \"flt \" 4 =99\n"
                        "smc BMSN \"ch8*\" 21 4331323334\n"
                        "smc TH0x sp78 2 =35.5\n"
                        "smc CLKU ui32 4 =1766300000\n"
                        "smc TSer \"ch8*\" 6 433132333435\n"
                        "smc FNum \"ui8 \" 1 =1\n"
                        "smc F0Ac \"flt \" 4 =1200\n"
                        "smc F0Mn \"flt \" 4 read-fail\n"
                        "smc F0Mx \"flt \" 4 =5000 read-result=0x84\n"
                        "smc F3Mx \"flt \" 4 =4000\n"
                        "smc PSTR \"flt \" 4 =12.5\n"
                        "smc-index-fail 5\n"
                        "hid 40.5 \"PMU tdie1\"\n"
                        "hid - \"PMU tdie2\"\n"
                        "hid 33 -\n"
                        "hid nan \"NAND \\\"x\\\" \\xc3\\xa9\"\n"
                        "hid 30 \"PMU tcal\"\n";

// Its recording, comments aside: the failed index keeps its place with a stand-in line, the
// duplicate answers what the first line with its key answers, the text and the value of a key
// that is no sensor's are zeroed, and the keys beyond "#KEY" follow the walk.
const char FAILURES_RECORDED[] = "smc \"#KEY\" \"ui32\" 4 =11\n"
                                 "smc \"Tp01\" \"flt \" 4 =50\n"
                                 "smc \"Tp05\" \"flt \" 4 =51 info-result=0x85\n"
                                 "smc \"Te05\" \"flt \" 4 =45 read-result=0x85\n"
                                 "smc \"Tg0f\" \"flt \" 4 fail\n"
                                 "smc \"\\x00\\x00\\x00\\x00\" \"\\x00\\x00\\x00\\x00\" 0 -\n"
                                 "smc \"Tp01\" \"flt \" 4 =50\n"
                                 "smc \"BMSN\" \"ch8*\" 21 "
                                 "000000000000000000000000000000000000000000\n"
                                 "smc \"TH0x\" \"sp78\" 2 =35.5\n"
                                 "smc \"CLKU\" \"ui32\" 4 =0\n"
                                 "smc \"TSer\" \"ch8*\" 6 000000000000\n"
                                 "smc \"FNum\" \"ui8 \" 1 =1\n"
                                 "smc \"F0Ac\" \"flt \" 4 =1200\n"
                                 "smc \"F0Mn\" \"flt \" 4 read-fail\n"
                                 "smc \"F0Mx\" \"flt \" 4 =5000 read-result=0x84\n"
                                 "smc \"F3Mx\" \"flt \" 4 =4000\n"
                                 "smc \"PSTR\" \"flt \" 4 =12.5\n"
                                 "smc-index-fail 5\n"
                                 "hid 40.5 \"PMU tdie1\"\n"
                                 "hid - \"PMU tdie2\"\n"
                                 "hid 33 -\n"
                                 "hid nan \"NAND \\\"x\\\" \xc3\xa9\"\n"
                                 "hid 30 \"PMU tcal\"\n";

// Every kind of key without lists or failing indices, and no "#KEY" line (the stand-in answers
// one): its recording is its canonical form.
const char PLAIN[] = "smc FNum \"ui8 \" 1 =2\n"
                     "smc F0Ac fpe2 2 =1200.25\n"
                     "smc F0Mn \"flt \" 4 00000000\n"
                     "smc F1Ac \"flt \" 4 =-0\n"
                     "smc Tp01 \"flt \" 4 00004842\n"
                     "smc Ts0P sp78 2 ff80\n"
                     "smc TH0a \"flt \" 4 0100c07f\n"
                     "smc AC-I ui16 2 =258 info-result=3 read-result=4\n"
                     "smc RPlt \"hex_\" 0 -\n"
                     "smc \"\\x01\\x80zz\" \"{jst\" 40 00112233445566778899aabbccddeeff00112233\n"
                     "hid 46.25 \"PMU tdie1\"\n"
                     "hid inf \"caf\\xc3\\xa9\"\n"
                     "hid -inf \"\"\n";

std::string strip_comments(const std::string &text) {
  std::istringstream in(text);
  std::string line, body;
  while (std::getline(in, line))
    if (line.empty() || line[0] != '#')
      body += line + "\n";
  return body;
}

struct Run {
  std::string out, trace;
};

std::string fresh_trace() { return temp_file(""); }

// The recorder on a profile, its output and its trace. The emulating build uses both variables,
// so it has nothing to say about them.
Run record(const std::string &profile) {
  std::string trace = fresh_trace();
  RunResult r = run_program(VT_RECORD_EXE, {}, "",
                            {"VELMORIN_TEMPS_MACHINE=" + profile, "VELMORIN_TEMPS_TRACE=" + trace});
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return {r.out, read_file(trace)};
}

// The plugin's start and first cycle: its --once output and its trace.
Run first_cycle(const std::string &profile) {
  std::string trace = fresh_trace();
  RunResult r = run_plugin({"--once"}, "",
                           {"VELMORIN_TEMPS_MACHINE=" + profile, "VELMORIN_TEMPS_TRACE=" + trace});
  EXPECT_EQ(r.status, 0) << r.err;
  return {r.out, read_file(trace)};
}

// The recorder asks by index (8), for key information (9) and reads (5), and nothing else;
// in one pass: no key twice.
void expect_only_reads(const std::string &trace) {
  std::istringstream in(trace);
  std::string line;
  std::map<std::string, int> infos;
  while (std::getline(in, line)) {
    if (line.rfind("smc ", 0) != 0)
      continue;
    std::istringstream fields(line.substr(4));
    std::string command, key;
    fields >> command >> key;
    EXPECT_TRUE(command == "8" || command == "9" || command == "5") << line;
    if (command == "9") {
      EXPECT_EQ(++infos[key], 1) << "key info asked twice: " << line;
    }
  }
}

// A recording replays as the original: the first reply and the trace up to its end, and a
// recording of the recording is the same profile.
void expect_replays_alike(const std::string &profile) {
  SCOPED_TRACE(profile);
  Run recorded = record(profile);
  expect_only_reads(recorded.trace);
  std::string recording = temp_file(recorded.out);
  Run original = first_cycle(profile);
  Run replayed = first_cycle(recording);
  EXPECT_EQ(replayed.out, original.out);
  EXPECT_EQ(replayed.trace, original.trace);
  EXPECT_EQ(strip_comments(record(recording).out), strip_comments(recorded.out));
}

// A recording keeps a value only where a sensor's may be: "#KEY" and the keys beginning with
// T, F, P, V or I, text excepted. Written out again here, apart from the recorder's own.
bool sensor_value(uint32_t key, uint32_t type) {
  char first = char(key >> 24);
  return type != code("ch8*") &&
         (key == code("#KEY") || std::string("TFPVI").find(first) != std::string::npos);
}

std::string hex32(uint32_t v) {
  char text[9];
  snprintf(text, sizeof text, "%08x", v);
  return text;
}

// One key as the loaded machine answers it: key information, then one read with the size it
// gave; call results, result bytes, type, size and all 32 data bytes of a read that succeeds.
// With zero_others, the data of a key that is no sensor's as zeros, as a recording has it.
// count, when given, takes the number the read holds as the plugin decodes it (0 for none).
std::string key_answers(io_connect_t conn, uint32_t key, bool zero_others,
                        uint32_t *count = nullptr) {
  char name[5];
  for (int i = 0; i < 4; i++)
    name[i] = char(key >> (24 - 8 * i));
  name[4] = '\0';
  Exchange info = key_info(conn, name);
  Exchange value = read_key(conn, name, info.size());
  double number = 0.0;
  if (count != nullptr && info.kr == 0 && info.result() == 0 && value.kr == 0 &&
      value.result() == 0 && info.size() >= 1 && info.size() <= 32 &&
      smc_decode(info.type(), info.size(), value.answer + AT_DATA, &number))
    *count = count_u32(number);
  std::string line = hex32(key) + " info " + (info.kr == 0 ? "ok " : "fails ") +
                     std::to_string(info.result()) + " " + hex32(info.type()) + " " +
                     std::to_string(info.size()) + " read " + std::to_string(value.result());
  if (value.kr != 0)
    return line + " fails";
  bool zero = zero_others && !sensor_value(key, info.type());
  return line + " " + (zero ? std::string(64, '0') : value.data(32));
}

// What the loaded machine gives for every key, in the order a recording asks: "#KEY", each
// index below its count (the key it names, or that it fails), and the keys read by name.
// Each key is asked once, so that DATA lists give their first entry, as in a recording.
std::vector<std::string> machine_answers(bool zero_others) {
  io_connect_t conn = open_smc();
  if (conn == 0)
    return {"no SMC"};
  uint32_t count = 0;
  std::vector<std::string> lines = {key_answers(conn, code("#KEY"), zero_others, &count)};
  std::set<uint32_t> asked = {code("#KEY")};
  for (uint32_t i = 0; i < count; i++) {
    Exchange e = by_index(conn, i);
    if (e.kr != 0 || e.result() != 0) {
      lines.push_back("index " + std::to_string(i) + " fails");
      continue;
    }
    lines.push_back("index " + std::to_string(i) + " " + hex32(e.key()));
    if (asked.insert(e.key()).second)
      lines.push_back(key_answers(conn, e.key(), zero_others));
  }
  const char *by_name[] = {"FNum", "F0Ac", "F0Mn", "F0Mx", "F1Ac", "F1Mn", "F1Mx",
                           "F2Ac", "F2Mn", "F2Mx", "F3Ac", "F3Mn", "F3Mx", "PSTR"};
  for (const char *key : by_name)
    if (asked.insert(code(key)).second)
      lines.push_back(key_answers(conn, code(key), zero_others));
  return lines;
}

// The HID services the plugin matches: each one's name and the bits of its first event.
std::vector<std::string> service_answers() {
  std::vector<std::string> lines;
  hid_open();
  for (CFIndex i = 0; hidServices != nullptr && i < CFArrayGetCount(hidServices); i++) {
    auto service = (IOHIDServiceClientRef)CFArrayGetValueAtIndex(hidServices, i);
    IOHIDEventRef event = IOHIDServiceClientCopyEvent(service, HID_EVENT_TEMPERATURE, nullptr, 0);
    std::string value = "none";
    if (event != nullptr) {
      double v = IOHIDEventGetFloatValue(event, HID_FIELD_TEMPERATURE_LEVEL);
      uint64_t bits;
      memcpy(&bits, &v, sizeof bits);
      value = std::to_string(bits);
      CFRelease(event);
    }
    lines.push_back(product(service) + " " + value);
  }
  hidServices = nullptr; // gone with the reset
  return lines;
}

std::vector<std::string> loaded_answers(const std::string &text, bool zero_others) {
  load(text);
  std::vector<std::string> lines = machine_answers(zero_others);
  for (const std::string &line : service_answers())
    lines.push_back(line);
  standin_reset();
  return lines;
}

// Every key of a recording has the type, size, result bytes and failures the machine gave,
// every kept value its bytes, every other value zeros; every service its name and value.
void expect_exact(const std::string &profile) {
  SCOPED_TRACE(profile);
  std::string recording = record(profile).out;
  std::vector<std::string> machine = loaded_answers(read_file(profile), true);
  std::vector<std::string> recorded = loaded_answers(recording, false);
  ASSERT_GT(machine.size(), 1u);
  ASSERT_EQ(recorded.size(), machine.size());
  for (size_t i = 0; i < machine.size(); i++)
    EXPECT_EQ(recorded[i], machine[i]);
}

TEST(Record, KeepsEveryKeyExactlyAndOnlySensorValues) {
  for (const char *name : {"example-with-fans.profile", "macbook-air-m1.profile",
                           "macbook-air-m2.profile", "macbook-pro-16-m4-max.profile"})
    expect_exact(profile_path(name));
  expect_exact(temp_file(FAILURES));
}

// Floats with as many significant digits as they need to read back to their bytes, up to 9:
// Pb0f of the M1 needs all 9. A NaN other than the one "nan" encodes to stays hex.
TEST(Record, FloatsAreWrittenShortestThatReadBackExactly) {
  struct Case {
    const char *bytes, *written;
  } cases[] = {
      {"05b73141", "=11.1071825"},    {"84283541", "=11.3223915"}, {"00004842", "=50"},
      {"cdcc4c3e", "=0.2"},           {"0100803f", "=1.0000001"},  {"01000000", "=1e-45"},
      {"ffff7f7f", "=3.4028235e+38"}, {"00000080", "=-0"},         {"0000c07f", "=nan"},
      {"0100c07f", "0100c07f"},       {"286b6e4e", "=1e+09"},      {"062c934e", "=1.234568e+09"},
      {"76845f50", "=1.5e+10"}};
  std::string profile, expected;
  char key = '0';
  for (const Case &c : cases) {
    profile += std::string("smc Tp0") + key + " \"flt \" 4 " + c.bytes + "\n";
    expected += std::string("smc \"Tp0") + key++ + "\" \"flt \" 4 " + c.written + "\n";
  }
  std::string path = temp_file(profile);
  EXPECT_EQ(strip_comments(record(path).out), expected);
  expect_exact(path);
}

TEST(Record, ShippedProfilesReplayAlike) {
  for (const char *name : {"example-with-fans.profile", "macbook-air-m1.profile",
                           "macbook-air-m2.profile", "macbook-pro-16-m4-max.profile"})
    expect_replays_alike(profile_path(name));
}

TEST(Record, FailuresAreRecordedToBeAnsweredAlike) {
  std::string profile = temp_file(FAILURES);
  expect_replays_alike(profile);
  EXPECT_EQ(strip_comments(record(profile).out), FAILURES_RECORDED);
}

// The same text with the values of the keys that are no sensor's zeroed.
std::string without_other_values(std::string text) {
  const char *const swaps[][2] = {{"=258", "=0"},
                                  {"00112233445566778899aabbccddeeff00112233", "-"}};
  for (const auto &swap : swaps) {
    size_t at = text.find(swap[0]);
    EXPECT_NE(at, std::string::npos) << swap[0];
    if (at != std::string::npos)
      text.replace(at, strlen(swap[0]), swap[1]);
  }
  return text;
}

TEST(Record, AProfileWithoutListsOrFailedIndicesGivesItsCanonicalFormWithOnlySensorValues) {
  std::string profile = temp_file(PLAIN);
  expect_replays_alike(profile);
  load(without_other_values(PLAIN));
  EXPECT_EQ(strip_comments(record(profile).out), canonical());
  standin_reset();
}

// The machine's names where its profile gives them, and only those: the stand-in's own answers
// for a machine that names none (its file name, the system it runs on) are no Mac's and stay in
// the header comments. Recording the recording gives the same lines.
TEST(Record, MachineLinesAreRecordedWhereTheProfileNamesThem) {
  struct Case {
    std::string profile, recorded; // the machine lines alone
  } cases[] = {
      {"machine os-version \"14.6.1\"\nmachine model \"Mac14,2\"\nmachine chip \"Apple M2\"\n",
       "machine model \"Mac14,2\"\nmachine chip \"Apple M2\"\nmachine os-version \"14.6.1\"\n"},
      {"machine chip \"\\xff\\x01\\\"\"\n", "machine chip \"\\xff\\x01\\\"\"\n"},
      {"machine model \"" + std::string(255, 'm') + "\"\n",
       "machine model \"" + std::string(255, 'm') + "\"\n"},
      {"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.profile);
    std::string profile = temp_file("smc Tp01 \"flt \" 4 =50\n" + c.profile);
    EXPECT_EQ(strip_comments(record(profile).out), c.recorded + "smc \"Tp01\" \"flt \" 4 =50\n");
    expect_replays_alike(profile);
  }
  std::string out = record(temp_file("machine model \"Mac16,5\"\nsmc Tp01 \"flt \" 4 =50\n")).out;
  EXPECT_NE(out.find("\n# machine: \"Mac16,5\"\n"), std::string::npos) << out;
}

// Lists are taken in turn by the plugin's reads; a recording is one moment, the first.
TEST(Record, ListsGiveTheirFirstEntry) {
  std::string profile = temp_file("smc Tp01 \"flt \" 4 =50,=60,fail\n"
                                  "hid 40,41 \"PMU tdie1\"\n");
  EXPECT_EQ(strip_comments(record(profile).out), "smc \"Tp01\" \"flt \" 4 =50\n"
                                                 "hid 40 \"PMU tdie1\"\n");
}

// A failed index's line is looked up by name like any other, so where the machine's key list
// has the key code 0 it copies that key (no sensor's, so without its value).
TEST(Record, AFailedIndexStandsInForKeyZeroWhereTheMachineHasOne) {
  std::string profile = temp_file("smc Tp01 \"flt \" 4 =50\n"
                                  "smc \"\\x00\\x00\\x00\\x00\" \"flt \" 4 =7\n"
                                  "smc-index-fail 0\n");
  std::string recorded = strip_comments(record(profile).out);
  EXPECT_EQ(recorded, "smc \"\\x00\\x00\\x00\\x00\" \"flt \" 4 =0\n"
                      "smc \"\\x00\\x00\\x00\\x00\" \"flt \" 4 =0\n"
                      "smc-index-fail 0\n");
  expect_replays_alike(profile);
  expect_exact(profile);
}

// The header names the profile by its file name alone: a path can hold a user's name.
TEST(Record, HeaderNamesTheMachineTheCountsAndWhatWasKept) {
  std::string profile = temp_file(FAILURES);
  std::string out = record(profile).out;
  std::string header = out.substr(0, out.find("\nsmc ") + 1);
  std::string file = profile.substr(profile.rfind('/') + 1);
  std::string start = std::string("# velmorin-temps-record ") + VELMORIN_TEMPS_VERSION +
                      ": a recording of one machine, every value as read at one moment\n"
                      "# machine: \"stand-in Mac: " +
                      file + "\"\n# os: \"";
  EXPECT_EQ(header.rfind(start, 0), 0u) << header;
  // The time of the recording in UTC, as ISO 8601 writes it.
  EXPECT_TRUE(std::regex_search(
      header, std::regex("\n# date: \"20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:"
                         "[0-6][0-9]Z\"\n")))
      << header;
  EXPECT_NE(header.find("\n# smc: 17 lines; #KEY 11, 11 indices asked, 1 failed, 6 keys read by "
                        "name\n"),
            std::string::npos)
      << header;
  EXPECT_NE(header.find("\n# hid: 5 services\n"
                        "# values kept: \"#KEY\" and the keys beginning with T, F, P, V or I "
                        "(temperatures, fans, power, voltages, currents), except text (ch8*)\n"
                        "# 3 keys recorded by name, type and size only: their values are zeros\n"),
            std::string::npos)
      << header;

  // A text key read by name whose key information says "not found" has no line, so it is not
  // among the keys recorded without their values.
  out = record(temp_file("smc \"#KEY\" ui32 4 =1\n"
                         "smc F1Ac \"ch8*\" 4 41424344 info-result=0x84\n"))
            .out;
  EXPECT_NE(out.find("\n# smc: 1 lines; #KEY 1, 1 indices asked, 0 failed, 0 keys read by name\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\n# 0 keys recorded by name, type and size only"), std::string::npos) << out;
}

TEST(Record, WithoutAnSmcServiceTheHidServicesAreRecordedAndItSaysSo) {
  std::string profile = temp_file("hid 40.5 \"PMU tdie1\"\n");
  std::string trace = fresh_trace();
  RunResult r = run_program(VT_RECORD_EXE, {}, "",
                            {"VELMORIN_TEMPS_MACHINE=" + profile, "VELMORIN_TEMPS_TRACE=" + trace});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "velmorin-temps-record: no SMC service: the recording holds the HID services "
                   "only\n");
  EXPECT_NE(r.out.find("\n# smc: no SMC service; this recording holds the HID services only\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(strip_comments(r.out), "hid 40.5 \"PMU tdie1\"\n");
  EXPECT_EQ(read_file(trace).find("smc"), std::string::npos);
}

TEST(Record, WritesTheFileGivenWithO) {
  std::string profile = temp_file(FAILURES);
  std::string path = temp_file("old contents\n");
  RunResult r = run_program(VT_RECORD_EXE, {"-o", path}, "", {"VELMORIN_TEMPS_MACHINE=" + profile});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(strip_comments(read_file(path)), FAILURES_RECORDED);
}

// The machine is read before the output is opened: a profile recorded over itself.
TEST(Record, TheProfileItselfCanBeTheOutput) {
  std::string path = temp_file(FAILURES);
  RunResult r = run_program(VT_RECORD_EXE, {"-o", path}, "", {"VELMORIN_TEMPS_MACHINE=" + path});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(strip_comments(read_file(path)), FAILURES_RECORDED);
}

const char USAGE[] = "usage: velmorin-temps-record [-o FILE]\n"
                     "       velmorin-temps-record --help | --version\n";

struct BadOutput {
  std::vector<std::string> args;
  const char *err;
};

// Standard output too: with a small machine the whole profile waits in the buffer until the
// final flush, whose failure must not be lost.
TEST(Record, AnOutputThatCannotBeWrittenIsOneLineAndStatus1) {
  const BadOutput cases[] = {
    {{"-o", "/nonexistent-dir/x.profile"},
     "velmorin-temps-record: cannot write /nonexistent-dir/x.profile: No such file or "
     "directory\n"},
#if defined(__linux__)
    {{"-o", "/dev/full"},
     "velmorin-temps-record: cannot write /dev/full: No space left on device\n"},
    {{"/bin/sh", "-c", "exec \"$0\" >/dev/full", VT_RECORD_EXE},
     "velmorin-temps-record: cannot write standard output: No space left on device\n"},
#endif
  };
  for (const char *name : {"macbook-air-m2.profile", "example-with-fans.profile"}) {
    std::string profile = profile_path(name);
    for (const BadOutput &c : cases) {
      SCOPED_TRACE(c.args.back());
      bool shell = c.args[0] == "/bin/sh";
      std::vector<std::string> args(c.args.begin() + (shell ? 1 : 0), c.args.end());
      RunResult r = run_program(shell ? c.args[0] : VT_RECORD_EXE, args, "",
                                {"VELMORIN_TEMPS_MACHINE=" + profile});
      EXPECT_EQ(r.status, 1 << 8) << name;
      EXPECT_EQ(r.err, c.err);
      EXPECT_EQ(r.out, "");
    }
  }
}

// The output's last error can come from its close alone (a file on a network share that went
// away): injected by a preloaded fclose that fails for the output. A sanitizer's own fclose,
// linked into the recorder, comes before a preloaded one: there the case is left out.
TEST(Record, AFailedCloseOfTheOutputIsOneLineAndStatus1) {
#if defined(VT_FCLOSE_FAILS)
  std::string recorder = read_file(VT_RECORD_EXE);
  if (recorder.find("AddressSanitizer") != std::string::npos)
    GTEST_SKIP() << "the sanitizer's fclose comes before a preloaded one";
  std::string out = temp_file("");
  RunResult r =
      run_program(VT_RECORD_EXE, {"-o", out}, "",
                  {"VELMORIN_TEMPS_MACHINE=" + profile_path("macbook-air-m2.profile"),
                   std::string("LD_PRELOAD=") + VT_FCLOSE_FAILS, "VT_FCLOSE_FAILS=" + out});
  EXPECT_EQ(r.status, 1 << 8);
  EXPECT_EQ(r.err, "velmorin-temps-record: cannot write " + out + ": Input/output error\n");
#else
  GTEST_SKIP() << "needs LD_PRELOAD and /proc";
#endif
}

// The machine is that of the environment; where it cannot be had, nothing is recorded.
TEST(Record, AMachineThatCannotBeReadIsOneLineAndStatus1) {
  std::string bad = temp_file("smc Tp01 \"flt \" 4 =50\nsmc Tp1 \"flt \" 4 =50\n");
  std::string good = profile_path("example-with-fans.profile");
  struct Case {
    std::string machine, trace, err;
  } cases[] = {
      {bad, "", "velmorin-temps-record: " + bad + ":2: KEY \"Tp1\" is 3 bytes, not 4\n"},
      {"/nonexistent-dir/m.profile", "",
       "velmorin-temps-record: /nonexistent-dir/m.profile: cannot read: No such file or "
       "directory\n"},
      {good, "/nonexistent-dir/trace",
       "velmorin-temps-record: /nonexistent-dir/trace: cannot open trace: No such file or "
       "directory\n"},
  };
  for (const Case &c : cases) {
    std::string out = temp_file("untouched\n");
    RunResult r =
        run_program(VT_RECORD_EXE, {"-o", out}, "",
                    {"VELMORIN_TEMPS_MACHINE=" + c.machine, "VELMORIN_TEMPS_TRACE=" + c.trace});
    EXPECT_EQ(r.status, 1 << 8) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(out), "untouched\n");
  }
}

// Whatever the machine, arguments that are not the recorder's give the usage and status 2,
// and nothing is recorded (-o without a file name is no request for standard output).
TEST(Record, ArgumentsThatAreNotItsGetTheUsageAndStatus2) {
  const std::vector<std::string> cases[] = {{"-x"}, {"-o"}, {"--versions"}, {"-o", "a", "b"}};
  for (const std::vector<std::string> &args : cases) {
    SCOPED_TRACE(args.back());
    RunResult r =
        run_program(VT_RECORD_EXE, args, "",
                    {"VELMORIN_TEMPS_MACHINE=" + profile_path("example-with-fans.profile")});
    EXPECT_EQ(r.status, 2 << 8);
    EXPECT_EQ(r.err, USAGE);
    EXPECT_EQ(r.out, "");
  }
}

TEST(Record, HelpAndVersionGoToStandardOutput) {
  const std::pair<const char *, std::string> cases[] = {
      {"--help", USAGE},
      {"-h", USAGE},
      {"--version", std::string("velmorin-temps-record ") + VELMORIN_TEMPS_VERSION + "\n"}};
  for (const auto &[arg, out] : cases) {
    RunResult r = run_program(VT_RECORD_EXE, {arg}, "");
    EXPECT_EQ(r.status, 0) << arg;
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, "");
  }
}

// The header's smc line.
std::string smc_line(const std::string &recording) {
  size_t at = recording.find("\n# smc: ");
  return at == std::string::npos ? "" : recording.substr(at + 1, recording.find('\n', at + 1) - at);
}

// A machine beyond what a profile holds is recorded up to there, and both standard error and
// the header say so: at 4096 lines, room left for the keys read by name (here FNum and F0Ac,
// whose indices fail, and "#KEY", since the lines are fewer), and at 256 failed indices (a "#KEY"
// beyond the key list).
// smc lines for keys number from to to - 1 (below 64^3): "K" and three characters of the
// number, each a ui8 holding the number's low byte, a value the recording keeps.
std::string numbered_keys(int from, int to) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+-";
  std::string lines;
  for (int i = from; i < to; i++) {
    char line[64];
    snprintf(line, sizeof line, "smc K%c%c%c \"ui8 \" 1 =%d\n", digits[i >> 12 & 63],
             digits[i >> 6 & 63], digits[i & 63], i & 0xFF);
    lines += line;
  }
  return lines;
}

// The largest machines list more than 4096 keys: one of 6000 is recorded whole, key for key,
// and its replay starts and samples as it does.
TEST(Record, AMachineOfSixThousandKeysIsRecordedWholeAndReplaysAlike) {
  std::string path = temp_file("smc FNum \"ui8 \" 1 =1\nsmc F0Ac \"flt \" 4 =1200\n" +
                               numbered_keys(2, 5990) + "smc Tp01 \"flt \" 4 =45.5\n" +
                               numbered_keys(5991, 6000) + "hid 40 \"PMU tdie1\"\n");
  ::Run recorded = record(path);
  EXPECT_NE(recorded.out.find("\n# smc: 6000 lines; #KEY 6000, 6000 indices asked, 0 failed, 0 "
                              "keys read by name\n"),
            std::string::npos)
      << smc_line(recorded.out);
  expect_exact(path);
  expect_replays_alike(path);
}

TEST(Record, ACutWalkSaysSoAndStillLoads) {
  std::string full = "smc FNum \"ui8 \" 1 =1\nsmc F0Ac \"flt \" 4 =1200\n" +
                     numbered_keys(2, 16384) + "smc-index-fail 0\nsmc-index-fail 1\n";
  struct Case {
    std::string profile, err, header;
  } cases[] = {
      {full,
       "velmorin-temps-record: 16369 of 16384 keys recorded: a profile holds at most 16384 lines "
       "and 256 failed indices\n",
       "# smc: 16372 lines; #KEY 16384, 16369 indices asked, 2 failed, 3 keys read by name; cut "
       "at the limits of a profile\n"},
      {"smc \"#KEY\" ui32 4 =300\nsmc Tp01 \"flt \" 4 =50\n",
       "velmorin-temps-record: 258 of 300 keys recorded: a profile holds at most 16384 lines and "
       "256 failed indices\n",
       "# smc: 258 lines; #KEY 300, 258 indices asked, 256 failed, 0 keys read by name; cut at the "
       "limits of a profile\n"},
  };
  for (const Case &c : cases) {
    RunResult r =
        run_program(VT_RECORD_EXE, {}, "", {"VELMORIN_TEMPS_MACHINE=" + temp_file(c.profile)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(smc_line(r.out), c.header);
    char err[512] = "";
    EXPECT_EQ(standin_load_text(r.out.data(), r.out.size(), "recording", err, sizeof err), 1)
        << err;
    standin_reset();
  }
}

// "#KEY" counts as the plugin reads it, of any size from 1 to 32; beyond that it cannot be read
// and no index is asked, on the machine as in its recording.
// "#KEY" where no index reaches it still needs its line when its count differs from the
// stand-in's implicit one, the number of smc lines of the recording, by-name lines included.
TEST(Record, AKeyCountNoIndexReachesKeepsItsLine) {
  std::string profile = temp_file("smc Tp01 \"flt \" 4 =50\n"
                                  "smc FNum \"ui8 \" 1 =1\n"
                                  "smc F0Ac \"flt \" 4 =1200\n"
                                  "smc \"#KEY\" ui32 4 =1\n");
  EXPECT_EQ(strip_comments(record(profile).out), "smc \"Tp01\" \"flt \" 4 =50\n"
                                                 "smc \"FNum\" \"ui8 \" 1 =1\n"
                                                 "smc \"F0Ac\" \"flt \" 4 =1200\n"
                                                 "smc \"#KEY\" \"ui32\" 4 =1\n");
  expect_replays_alike(profile);
}

TEST(Record, TheKeyCountIsReadAsThePluginReadsIt) {
  const char *keys = "smc Tp01 \"flt \" 4 =50\nsmc Tp02 \"flt \" 4 =51\n";
  struct Case {
    const char *count, *err, *header;
  } cases[] = {
      {"smc \"#KEY\" \"ui8 \" 1 03\n", "",
       "# smc: 3 lines; #KEY 3, 3 indices asked, 0 failed, 0 keys read by name\n"},
      {"smc \"#KEY\" ui32 32 00000003\n", "",
       "# smc: 3 lines; #KEY 3, 3 indices asked, 0 failed, 0 keys read by name\n"},
      {"smc \"#KEY\" ui32 33 00000003\n",
       "velmorin-temps-record: \"#KEY\" could not be read: no key was asked by index\n",
       "# smc: 1 lines; #KEY unreadable, 0 indices asked, 0 failed, 1 keys read by name\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count);
    std::string profile = temp_file(std::string(c.count) + keys);
    RunResult r = run_program(VT_RECORD_EXE, {}, "", {"VELMORIN_TEMPS_MACHINE=" + profile});
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(smc_line(r.out), c.header);
    std::string recording = temp_file(r.out);
    EXPECT_EQ(first_cycle(recording).out, first_cycle(profile).out);
    EXPECT_EQ(first_cycle(recording).trace, first_cycle(profile).trace);
  }
}

// Names of 16383 bytes, the longest the recorder converts, and one of the rest, together the
// 1 MiB a profile holds: every one recorded, and the recording loads.
TEST(Record, HidNamesUpToTheLimitOfAProfileAreRecorded) {
  std::string profile;
  std::string longName(16383, 'n');
  for (int i = 0; i < 64; i++)
    profile += "hid 40 \"" + longName + "\"\n";
  profile += "hid 41 \"" + std::string((1 << 20) - 64 * 16383, 'm') + "\"\n";
  RunResult r =
      run_program(VT_RECORD_EXE, {}, "", {"VELMORIN_TEMPS_MACHINE=" + temp_file(profile)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "velmorin-temps-record: no SMC service: the recording holds the HID services only\n");
  EXPECT_EQ(strip_comments(r.out), profile);
  char err[512] = "";
  EXPECT_EQ(standin_load_text(r.out.data(), r.out.size(), "recording", err, sizeof err), 1) << err;
  standin_reset();
}

// Each name and event a recording copies is released: recording twice leaves the live CF objects
// (the HID client, its matching and the service array) as they were.
TEST(Record, RecordingTwiceLeavesTheLiveObjectsAsTheyWere) {
  char err[512];
  ASSERT_EQ(standin_load_file(profile_path("macbook-air-m2.profile").c_str(), err, sizeof err), 1)
      << err;
  RecordSummary summary;
  record_read(&summary);
  long live = standin_live_objects();
  EXPECT_GT(live, 0);
  RecordHeader header = {"test", "test", "test", "test"};
  for (int i = 0; i < 2; i++) {
    FILE *out = tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(record_write(out, &header, &summary), 1);
    fclose(out);
    EXPECT_EQ(standin_live_objects(), live) << "recording " << i + 1;
  }
  EXPECT_EQ(summary.services, 2 * 37u);
  smc = 0;
  hidServices = nullptr; // gone with the reset
  standin_reset();
}

} // namespace
