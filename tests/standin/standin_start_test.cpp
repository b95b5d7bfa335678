// The start from the environment (VELMORIN_TEMPS_MACHINE, VELMORIN_TEMPS_TRACE), its exit on
// a bad profile, and the trace lines of the platform calls.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "standin/standin_support.h"

using namespace standin_test;

namespace {

// Not by process id: a death test's child runs the test again and must find the same names.
std::string temp_path(const char *stem) {
  return ::testing::TempDir() + stem + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

void write_file(const std::string &path, const std::string &content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Characters that a POSIX extended regular expression treats specially, escaped.
std::string literal(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (strchr(".[]{}()\\*+?^$|", c) != nullptr)
      out += '\\';
    out += c;
  }
  return out;
}

// The environment of one test; unset again afterwards.
class StandinStart : public Standin {
protected:
  void TearDown() override {
    unsetenv("VELMORIN_TEMPS_MACHINE");
    unsetenv("VELMORIN_TEMPS_TRACE");
    Standin::TearDown();
  }
  // Starts the way a plugin process does: its first platform call reads the environment.
  static void start_with(const char *machine, const char *trace) {
    if (machine)
      setenv("VELMORIN_TEMPS_MACHINE", machine, 1);
    if (trace)
      setenv("VELMORIN_TEMPS_TRACE", trace, 1);
    standin_reset_to_environment();
  }
};

TEST_F(StandinStart, TheFirstCallLoadsTheMachineOfTheEnvironment) {
  std::string profile = temp_path("standin_machine");
  write_file(profile, "smc Tp01 \"flt \" 4 =50\nhid 30 x\n");
  start_with(profile.c_str(), nullptr);
  io_connect_t conn = open_smc();
  ASSERT_NE(conn, 0u);
  EXPECT_EQ(read_key(conn, "Tp01", 4).data(4), "00004842");
  EXPECT_EQ(canonical(), "smc \"Tp01\" \"flt \" 4 =50\nhid 30 \"x\"\n");
  unlink(profile.c_str());
}

TEST_F(StandinStart, WithoutAMachineThereAreNoServices) {
  for (const char *machine : {static_cast<const char *>(nullptr), ""}) {
    unsetenv("VELMORIN_TEMPS_MACHINE");
    start_with(machine, "");
    EXPECT_EQ(open_smc(), 0u);
    IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
    CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
    EXPECT_EQ(CFArrayGetCount(services), 0);
    CFRelease(services);
    CFRelease(client);
  }
}

TEST_F(StandinStart, ALoadOrResetBeforeTheFirstCallWins) {
  start_with("/nonexistent/machine.profile", nullptr);
  load("hid 1 x\n");
  EXPECT_EQ(canonical(), "hid 1 \"x\"\n"); // no exit: the environment is not read
  standin_reset_to_environment();
  standin_reset();
  EXPECT_EQ(open_smc(), 0u);
}

TEST_F(StandinStart, ABadStartSaysWhyOnOneLineAndExitsWith2) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string profile = temp_path("standin_bad");
  write_file(profile, "# fine\nbogus line\n");
  EXPECT_EXIT(
      {
        start_with(profile.c_str(), nullptr);
        IOServiceMatching("AppleSMC");
      },
      ::testing::ExitedWithCode(2),
      "^velmorin-temps: " + literal(profile) +
          ":2: unknown directive \"bogus\" \\(expected smc, smc-index-fail, hid or machine\\)\n$");
  EXPECT_EXIT(
      {
        start_with("/nonexistent/machine.profile", nullptr);
        CFSTR("x");
      },
      ::testing::ExitedWithCode(2),
      "^velmorin-temps: /nonexistent/machine\\.profile: cannot read: No such file or "
      "directory\n$");
  EXPECT_EXIT(
      {
        start_with(nullptr, "/nonexistent/dir/trace");
        IOHIDEventSystemClientCreate(nullptr);
      },
      ::testing::ExitedWithCode(2),
      "^velmorin-temps: /nonexistent/dir/trace: cannot open trace: No such file or directory\n$");
  unlink(profile.c_str());
}

// A whole session on a good machine writes nothing to standard output or standard error.
TEST_F(StandinStart, AGoodSessionIsSilent) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string profile = temp_path("standin_quiet");
  std::string out = temp_path("standin_stdout");
  write_file(profile, "smc Tp01 \"flt \" 4 fail,=50\nsmc-index-fail 0\nhid 30,- x\n");
  EXPECT_EXIT(
      {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        start_with(profile.c_str(), nullptr);
        io_connect_t conn = open_smc();
        for (int i = 0; i < 3; i++) {
          key_info(conn, "Tp01");
          read_key(conn, "Tp01", 4);
          by_index(conn, 0);
          call(conn, 77, "Tp01");
        }
        IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
        CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
        for (int i = 0; i < 3; i++) {
          product(CFArrayGetValueAtIndex(services, 0));
          IOHIDEventRef e = IOHIDServiceClientCopyEvent(
              (IOHIDServiceClientRef)CFArrayGetValueAtIndex(services, 0), 15, nullptr, 0);
          if (e)
            CFRelease(e);
        }
        struct stat st;
        fstat(1, &st);
        _exit(st.st_size == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
  unlink(profile.c_str());
  unlink(out.c_str());
}

TEST_F(StandinStart, TraceHasOneLinePerCall) {
  std::string profile = temp_path("standin_traced");
  std::string trace = temp_path("standin_trace");
  write_file(profile, "smc Tp01 \"flt \" 4 =50\nsmc FNum \"ui8 \" 1 02\n"
                      "hid 30 \"a\"\nhid 31 -\nhid 32 \"c\" page=1\n");
  write_file(trace, "earlier line\n");
  start_with(profile.c_str(), trace.c_str());
  io_connect_t conn = open_smc();
  key_info(conn, "Tp01");
  read_key(conn, "Tp01", 4);
  by_index(conn, 1);
  call(conn, 9, "\xff\x00\x01\x7f", 0, 4000000000u);
  uint8_t rec[RECORD] = {};
  size_t outSize = RECORD;
  IOConnectCallStructMethod(conn, 2, rec, 10, rec, &outSize);
  IOConnectCallStructMethod(0, 2, rec, RECORD, rec, &outSize); // traced even when refused

  int page = 0xff00, usage = 5;
  CFNumberRef p = CFNumberCreate(nullptr, kCFNumberIntType, &page);
  CFNumberRef u = CFNumberCreate(nullptr, kCFNumberIntType, &usage);
  const void *keys[] = {CFSTR("PrimaryUsagePage"), CFSTR("PrimaryUsage")};
  const void *values[] = {p, u};
  CFDictionaryRef matching = CFDictionaryCreate(
      nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(nullptr);
  IOHIDEventSystemClientSetMatching(client, matching);
  CFArrayRef services = IOHIDEventSystemClientCopyServices(client);
  IOHIDServiceClientRef second = (IOHIDServiceClientRef)CFArrayGetValueAtIndex(services, 1);
  EXPECT_EQ(product(second), "<none>");
  IOHIDEventRef e = IOHIDServiceClientCopyEvent(second, 15, nullptr, 0);
  CFRelease(e);
  IOHIDServiceClientCopyEvent(second, 3, nullptr, 0);
  standin_set_faults(STANDIN_FAULT_NO_SERVICES);
  EXPECT_EQ(IOHIDEventSystemClientCopyServices(client), nullptr);
  IOHIDEventSystemClientRef all = IOHIDEventSystemClientCreate(nullptr);
  standin_set_faults(0);
  CFArrayRef third = IOHIDEventSystemClientCopyServices(all);
  product(CFArrayGetValueAtIndex(third, 2));

  EXPECT_EQ(read_file(trace), "earlier line\n"
                              "smc 9 54703031 0\n"
                              "smc 5 54703031 0\n"
                              "smc 8 00000000 1\n"
                              "smc 9 ff00017f 4000000000\n"
                              "smc bad-request\n"
                              "smc 0 00000000 0\n"
                              "hid-services 2\n"
                              "hid-property 1\n"
                              "hid-event 1\n"
                              "hid-event 1\n"
                              "hid-services 0\n"
                              "hid-services 3\n"
                              "hid-property 2\n");
  unlink(profile.c_str());
  unlink(trace.c_str());
}

} // namespace
