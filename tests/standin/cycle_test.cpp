// Whole sample cycles on stand-in machines: fans, power, the documented full cycle byte for
// byte (in-process and through the executable), exchanges asked, and objects released.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>

#include "boot.h"
#include "support.h"

static const char FULL_CYCLE_PROFILE[] = "hid 35 -\n"
                                         "smc Tp01 \"flt \" 4 =52.5\n"
                                         "smc Tp05 \"flt \" 4 =55\n"
                                         "smc FNum \"ui8 \" 1 =1\n"
                                         "smc F0Ac \"flt \" 4 =1200.4\n"
                                         "smc F0Mn \"flt \" 4 =0\n"
                                         "smc F0Mx \"flt \" 4 =4900\n"
                                         "smc PSTR \"flt \" 4 =12.5\n";

static const char FULL_CYCLE_REPLY[] =
    "{\"ok\":true,\"groups\":[{\"id\":\"cpu-p\",\"label\":\"CPU performance cores\",\"note\":"
    "\"SMC Tp* keys\",\"avg\":53.75,\"max\":55.00,\"n\":2}],\"fans\":[{\"name\":\"Fan 1\","
    "\"rpm\":1200,\"min\":0,\"max\":4900}],\"power\":{\"system_w\":12.50},\"sensors\":[{\"name\":"
    "\"HID sensor\",\"group\":null,\"source\":\"hid\",\"c\":35.00},{\"name\":\"Tp01\",\"group\":"
    "\"cpu-p\",\"source\":\"smc\",\"c\":52.50},{\"name\":\"Tp05\",\"group\":\"cpu-p\",\"source\":"
    "\"smc\",\"c\":55.00}]}\n";

TEST(Cycle, FullCycleInProcess) {
  ASSERT_TRUE(boot(FULL_CYCLE_PROFILE));
  long before = standin_exchanges();
  EXPECT_EQ(capture_stdout(sample), FULL_CYCLE_REPLY);
  // Two per key read: Tp01, Tp05, FNum, F0Ac, F0Mn, F0Mx, PSTR.
  EXPECT_EQ(standin_exchanges() - before, 14);
}

TEST(Cycle, FullCycleThroughTheExecutable) {
  std::string profile = temp_file(FULL_CYCLE_PROFILE);
  std::string trace = temp_file("");
  RunResult r = run_plugin({}, "sample\nquit\n",
                           {"VELMORIN_TEMPS_MACHINE=" + profile, "VELMORIN_TEMPS_TRACE=" + trace});
  EXPECT_EQ(r.out, std::string(HANDSHAKE) + FULL_CYCLE_REPLY);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
  // Start-up: the services, "#KEY" (implicit: 7 keys), then every index; then one cycle.
  EXPECT_EQ(read_file(trace), "hid-services 1\n"
                              "smc 9 234b4559 0\nsmc 5 234b4559 0\n"
                              "smc 8 00000000 0\nsmc 8 00000000 1\nsmc 8 00000000 2\n"
                              "smc 8 00000000 3\nsmc 8 00000000 4\nsmc 8 00000000 5\n"
                              "smc 8 00000000 6\n"
                              "hid-property 0\nhid-event 0\n"
                              "smc 9 54703031 0\nsmc 5 54703031 0\n"
                              "smc 9 54703035 0\nsmc 5 54703035 0\n"
                              "smc 9 464e756d 0\nsmc 5 464e756d 0\n"
                              "smc 9 46304163 0\nsmc 5 46304163 0\n"
                              "smc 9 46304d6e 0\nsmc 5 46304d6e 0\n"
                              "smc 9 46304d78 0\nsmc 5 46304d78 0\n"
                              "smc 9 50535452 0\nsmc 5 50535452 0\n");
}

TEST(Cycle, BadProfileEndsTheProcessBeforeAnyOutput) {
  std::string profile = temp_file("smc Tp01 \"flt \" 4 =52.5\nbogus line\n");
  RunResult r = run_plugin({"--once"}, "", {"VELMORIN_TEMPS_MACHINE=" + profile});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("velmorin-temps: " + profile + ":2: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 2);
}

static std::string fans_and_power(const std::string &reply) {
  size_t from = reply.find("\"fans\":");
  size_t to = reply.find(",\"sensors\":");
  return reply.substr(from, to - from);
}

TEST(Cycle, FansAndPower) {
  const std::string fans6 = "smc FNum \"ui8 \" 1 =6\n"
                            "smc F0Ac \"flt \" 4 =1000\nsmc F1Ac \"flt \" 4 =1001\n"
                            "smc F2Ac \"flt \" 4 =1002\nsmc F3Ac \"flt \" 4 =1003\n"
                            "smc F4Ac \"flt \" 4 =1004\nsmc F5Ac \"flt \" 4 =1005\n";
  const std::string twoFans = "smc F0Ac \"flt \" 4 =1000\nsmc F1Ac \"flt \" 4 =1001\n";
  struct Case {
    const char *what;
    std::string profile, expected;
  } cases[] = {
      {"six fans, four reported", fans6,
       "\"fans\":[{\"name\":\"Fan 1\",\"rpm\":1000},{\"name\":\"Fan 2\",\"rpm\":1001},"
       "{\"name\":\"Fan 3\",\"rpm\":1002},{\"name\":\"Fan 4\",\"rpm\":1003}],\"power\":{}"},
      {"2.7 fans", "smc FNum \"flt \" 4 =2.7\n" + twoFans,
       "\"fans\":[{\"name\":\"Fan 1\",\"rpm\":1000},{\"name\":\"Fan 2\",\"rpm\":1001}],"
       "\"power\":{}"},
      {"0.9 fans", "smc FNum \"flt \" 4 =0.9\n" + twoFans, "\"fans\":[],\"power\":{}"},
      {"0 fans", "smc FNum \"ui8 \" 1 =0\n" + twoFans, "\"fans\":[],\"power\":{}"},
      {"-1 fans", "smc FNum \"flt \" 4 =-1\n" + twoFans, "\"fans\":[],\"power\":{}"},
      {"NaN fans", "smc FNum \"flt \" 4 0000c07f\n" + twoFans, "\"fans\":[],\"power\":{}"},
      {"huge fan count", "smc FNum \"flt \" 4 =1e30\n" + twoFans,
       "\"fans\":[{\"name\":\"Fan 1\",\"rpm\":1000},{\"name\":\"Fan 2\",\"rpm\":1001}],"
       "\"power\":{}"},
      {"no FNum", twoFans, "\"fans\":[],\"power\":{}"},
      {"first speed unreadable", "smc FNum \"ui8 \" 1 =2\nsmc F1Ac \"flt \" 4 =1001\n",
       "\"fans\":[{\"name\":\"Fan 2\",\"rpm\":1001}],\"power\":{}"},
      {"minimum 0 shown, maximum 0 not",
       "smc FNum \"ui8 \" 1 =1\nsmc F0Ac \"flt \" 4 =1200.5\n"
       "smc F0Mn \"flt \" 4 =0\nsmc F0Mx \"flt \" 4 =0\n",
       "\"fans\":[{\"name\":\"Fan 1\",\"rpm\":1200,\"min\":0}],\"power\":{}"},
      {"min and max unreadable",
       "smc FNum \"ui8 \" 1 =1\nsmc F0Ac \"flt \" 4 =999.5\n"
       "smc F0Mn \"flt \" 4 fail\nsmc F0Mx \"flt \" 2 =1\n",
       "\"fans\":[{\"name\":\"Fan 1\",\"rpm\":1000}],\"power\":{}"},
      {"speeds that are no numbers count as unread",
       "smc FNum \"ui8 \" 1 =3\nsmc F0Ac \"flt \" 4 0000c07f\nsmc F1Ac \"flt \" 4 0000807f\n"
       "smc F2Ac \"flt \" 4 =-0.4\n",
       "\"fans\":[{\"name\":\"Fan 3\",\"rpm\":-0}],\"power\":{}"},
      {"limits that are no numbers are left out",
       "smc FNum \"ui8 \" 1 =1\nsmc F0Ac \"flt \" 4 =2000\n"
       "smc F0Mn \"flt \" 4 0000c07f\nsmc F0Mx \"flt \" 4 0000807f\n",
       "\"fans\":[{\"name\":\"Fan 1\",\"rpm\":2000}],\"power\":{}"},
      {"power 0", "smc PSTR \"flt \" 4 =0\n", "\"fans\":[],\"power\":{\"system_w\":0.00}"},
      {"power 999.99", "smc PSTR \"flt \" 4 =999.99\n",
       "\"fans\":[],\"power\":{\"system_w\":999.99}"},
      {"power 1000", "smc PSTR \"flt \" 4 =1000\n", "\"fans\":[],\"power\":{}"},
      {"power -0.5", "smc PSTR \"flt \" 4 =-0.5\n", "\"fans\":[],\"power\":{}"},
      {"power NaN", "smc PSTR \"flt \" 4 0000c07f\n", "\"fans\":[],\"power\":{}"},
      {"power unreadable", "smc PSTR \"flt \" 4 =12 read-result=0x85\n",
       "\"fans\":[],\"power\":{}"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(boot(c.profile)) << c.what;
    EXPECT_EQ(fans_and_power(capture_stdout(sample)), c.expected) << c.what;
  }
}

TEST(Cycle, EveryCycleReleasesWhatItCopied) {
  const char *names[] = {"example-with-fans.profile", "macbook-air-m1.profile",
                         "macbook-air-m2.profile"};
  for (const char *name : names) {
    standin_reset();
    forget_sources();
    char err[512];
    ASSERT_TRUE(standin_load_file(profile_path(name).c_str(), err, sizeof err)) << err;
    hid_open();
    smc_open();
    if (smc != 0)
      smc_discover_keys();
    long live = standin_live_objects();
    EXPECT_GT(live, 0) << name; // the start-up objects stay
    for (int cycle = 0; cycle < 5; cycle++) {
      std::string reply = capture_stdout(sample);
      EXPECT_EQ(standin_live_objects(), live) << name << " cycle " << cycle;
      EXPECT_EQ(standin_live_io_objects(), 0) << name;
    }
  }
}

// A machine without an SMC service: the executable makes no SMC exchange at all, neither at
// start-up nor in a cycle (an exchange on connection 0 would still show in the trace).
TEST(Cycle, NoSmcServiceMeansNoExchangeThroughTheExecutable) {
  std::string profile = temp_file("hid 40 \"PMU tdie1\"\nhid 41.5 \"NAND CH0\"\n");
  std::string trace = temp_file("");
  RunResult r = run_plugin({}, "sample\nsample\n",
                           {"VELMORIN_TEMPS_MACHINE=" + profile, "VELMORIN_TEMPS_TRACE=" + trace});
  const std::string reply =
      "{\"ok\":true,\"groups\":["
      "{\"id\":\"soc\",\"label\":\"SoC die\",\"note\":\"PMU tdie sensors (HID)\","
      "\"avg\":40.00,\"max\":40.00,\"n\":1},"
      "{\"id\":\"ssd\",\"label\":\"SSD\",\"note\":\"NAND sensor (HID) and SMC TH0x\","
      "\"avg\":41.50,\"max\":41.50,\"n\":1}],"
      "\"fans\":[],\"power\":{},\"sensors\":["
      "{\"name\":\"PMU tdie1\",\"group\":\"soc\",\"source\":\"hid\",\"c\":40.00},"
      "{\"name\":\"NAND CH0\",\"group\":\"ssd\",\"source\":\"hid\",\"c\":41.50}]}\n";
  EXPECT_EQ(r.out, HANDSHAKE + reply + reply);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
  const std::string cycle = "hid-property 0\nhid-event 0\nhid-property 1\nhid-event 1\n";
  EXPECT_EQ(read_file(trace), "hid-services 2\n" + cycle + cycle);
}
