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
                         "macbook-air-m2.profile", "macbook-pro-16-m4-max.profile"};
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

// The largest shipped machine, macbook-pro-16-m4-max.profile: its reply in full. Of its 102 Tp
// keys 36 read 1 or less and are left out; the other 66 (15 of 2 to 3.4 and 51 of 40) make the
// cpu-p group. The "PMU tcal" service is skipped and the unnamed one reads 0.
static const char LARGEST_MACHINE_REPLY[] =
    "{\"ok\":true,\"groups\":["
    "{\"id\":\"cpu-p\",\"label\":\"CPU performance cores\""
    ",\"note\":\"SMC Tp* keys\""
    ",\"avg\":31.55,\"max\":40.00,\"n\":66},"
    "{\"id\":\"cpu-e\",\"label\":\"CPU efficiency cores\""
    ",\"note\":\"SMC Te* keys\""
    ",\"avg\":41.48,\"max\":47.93,\"n\":10},"
    "{\"id\":\"cpu-s\",\"label\":\"CPU super cores\""
    ",\"note\":\"SMC Ts* keys (likely the super-core cluster)\""
    ",\"avg\":41.58,\"max\":47.81,\"n\":28},"
    "{\"id\":\"gpu\",\"label\":\"GPU\""
    ",\"note\":\"SMC Tg* keys\""
    ",\"avg\":41.71,\"max\":47.91,\"n\":22},"
    "{\"id\":\"soc\",\"label\":\"SoC die\""
    ",\"note\":\"PMU tdie sensors (HID)\""
    ",\"avg\":42.72,\"max\":47.83,\"n\":11},"
    "{\"id\":\"ssd\",\"label\":\"SSD\""
    ",\"note\":\"NAND sensor (HID) and SMC TH0x\""
    ",\"avg\":39.80,\"max\":42.33,\"n\":4}"
    "],\"fans\":["
    "{\"name\":\"Fan 1\",\"rpm\":1358,\"min\":1350,\"max\":5777},"
    "{\"name\":\"Fan 2\",\"rpm\":1470,\"min\":1350,\"max\":5777}"
    "],\"power\":{\"system_w\":11.84},\"sensors\":["
    "{\"name\":\"PMU tdie0\",\"group\":\"soc\",\"source\":\"hid\",\"c\":36.95},"
    "{\"name\":\"PMU tdie1\",\"group\":\"soc\",\"source\":\"hid\",\"c\":43.09},"
    "{\"name\":\"PMU tdie2\",\"group\":\"soc\",\"source\":\"hid\",\"c\":44.30},"
    "{\"name\":\"PMU tdie3\",\"group\":\"soc\",\"source\":\"hid\",\"c\":43.31},"
    "{\"name\":\"PMU tdie4\",\"group\":\"soc\",\"source\":\"hid\",\"c\":41.36},"
    "{\"name\":\"PMU tdie5\",\"group\":\"soc\",\"source\":\"hid\",\"c\":44.57},"
    "{\"name\":\"PMU tdie6\",\"group\":\"soc\",\"source\":\"hid\",\"c\":44.02},"
    "{\"name\":\"PMU tdie7\",\"group\":\"soc\",\"source\":\"hid\",\"c\":41.22},"
    "{\"name\":\"PMU tdie8\",\"group\":\"soc\",\"source\":\"hid\",\"c\":36.22},"
    "{\"name\":\"PMU tdie9\",\"group\":\"soc\",\"source\":\"hid\",\"c\":47.83},"
    "{\"name\":\"PMU tdie10\",\"group\":\"soc\",\"source\":\"hid\",\"c\":47.05},"
    "{\"name\":\"PMU tdev1\",\"group\":null,\"source\":\"hid\",\"c\":36.23},"
    "{\"name\":\"PMU tdev2\",\"group\":null,\"source\":\"hid\",\"c\":37.72},"
    "{\"name\":\"PMU tdev3\",\"group\":null,\"source\":\"hid\",\"c\":36.97},"
    "{\"name\":\"PMU tdev4\",\"group\":null,\"source\":\"hid\",\"c\":46.77},"
    "{\"name\":\"PMU tdev5\",\"group\":null,\"source\":\"hid\",\"c\":36.91},"
    "{\"name\":\"PMU tdev6\",\"group\":null,\"source\":\"hid\",\"c\":43.26},"
    "{\"name\":\"PMU tdev7\",\"group\":null,\"source\":\"hid\",\"c\":46.00},"
    "{\"name\":\"PMU tdev8\",\"group\":null,\"source\":\"hid\",\"c\":45.60},"
    "{\"name\":\"PMU TP0s\",\"group\":null,\"source\":\"hid\",\"c\":41.58},"
    "{\"name\":\"PMU TP0s\",\"group\":null,\"source\":\"hid\",\"c\":41.07},"
    "{\"name\":\"PMU TP0s\",\"group\":null,\"source\":\"hid\",\"c\":45.46},"
    "{\"name\":\"PMU TP0s\",\"group\":null,\"source\":\"hid\",\"c\":46.16},"
    "{\"name\":\"PMU TP0s\",\"group\":null,\"source\":\"hid\",\"c\":45.17},"
    "{\"name\":\"PMU TP0s\",\"group\":null,\"source\":\"hid\",\"c\":41.94},"
    "{\"name\":\"PMU TP1g\",\"group\":null,\"source\":\"hid\",\"c\":41.70},"
    "{\"name\":\"PMU TP1g\",\"group\":null,\"source\":\"hid\",\"c\":46.39},"
    "{\"name\":\"PMU TP1g\",\"group\":null,\"source\":\"hid\",\"c\":47.46},"
    "{\"name\":\"PMU TP1g\",\"group\":null,\"source\":\"hid\",\"c\":39.50},"
    "{\"name\":\"PMU TP1g\",\"group\":null,\"source\":\"hid\",\"c\":43.37},"
    "{\"name\":\"PMU TP1g\",\"group\":null,\"source\":\"hid\",\"c\":36.21},"
    "{\"name\":\"PMU TP1s\",\"group\":null,\"source\":\"hid\",\"c\":43.12},"
    "{\"name\":\"PMU TP1s\",\"group\":null,\"source\":\"hid\",\"c\":43.14},"
    "{\"name\":\"PMU TP1s\",\"group\":null,\"source\":\"hid\",\"c\":41.63},"
    "{\"name\":\"PMU TP1s\",\"group\":null,\"source\":\"hid\",\"c\":41.02},"
    "{\"name\":\"PMU TP1s\",\"group\":null,\"source\":\"hid\",\"c\":42.18},"
    "{\"name\":\"PMU TP1s\",\"group\":null,\"source\":\"hid\",\"c\":44.95},"
    "{\"name\":\"PMU TP2g\",\"group\":null,\"source\":\"hid\",\"c\":45.19},"
    "{\"name\":\"PMU TP2g\",\"group\":null,\"source\":\"hid\",\"c\":39.26},"
    "{\"name\":\"PMU TP2g\",\"group\":null,\"source\":\"hid\",\"c\":47.84},"
    "{\"name\":\"PMU TP2g\",\"group\":null,\"source\":\"hid\",\"c\":47.26},"
    "{\"name\":\"PMU TP2g\",\"group\":null,\"source\":\"hid\",\"c\":45.84},"
    "{\"name\":\"PMU TP2g\",\"group\":null,\"source\":\"hid\",\"c\":46.10},"
    "{\"name\":\"PMU TP2s\",\"group\":null,\"source\":\"hid\",\"c\":38.01},"
    "{\"name\":\"PMU TP2s\",\"group\":null,\"source\":\"hid\",\"c\":40.66},"
    "{\"name\":\"PMU TP2s\",\"group\":null,\"source\":\"hid\",\"c\":38.96},"
    "{\"name\":\"PMU TP2s\",\"group\":null,\"source\":\"hid\",\"c\":36.08},"
    "{\"name\":\"PMU TP2s\",\"group\":null,\"source\":\"hid\",\"c\":37.75},"
    "{\"name\":\"PMU TP2s\",\"group\":null,\"source\":\"hid\",\"c\":45.06},"
    "{\"name\":\"PMU TP3g\",\"group\":null,\"source\":\"hid\",\"c\":47.80},"
    "{\"name\":\"PMU TP3g\",\"group\":null,\"source\":\"hid\",\"c\":47.52},"
    "{\"name\":\"PMU TP3g\",\"group\":null,\"source\":\"hid\",\"c\":40.36},"
    "{\"name\":\"PMU TP3g\",\"group\":null,\"source\":\"hid\",\"c\":42.84},"
    "{\"name\":\"PMU TP3g\",\"group\":null,\"source\":\"hid\",\"c\":37.11},"
    "{\"name\":\"PMU TP3g\",\"group\":null,\"source\":\"hid\",\"c\":45.27},"
    "{\"name\":\"gas gauge battery\",\"group\":null,\"source\":\"hid\",\"c\":31.23},"
    "{\"name\":\"gas gauge battery\",\"group\":null,\"source\":\"hid\",\"c\":29.73},"
    "{\"name\":\"gas gauge battery\",\"group\":null,\"source\":\"hid\",\"c\":30.90},"
    "{\"name\":\"gas gauge battery\",\"group\":null,\"source\":\"hid\",\"c\":31.21},"
    "{\"name\":\"gas gauge battery\",\"group\":null,\"source\":\"hid\",\"c\":30.38},"
    "{\"name\":\"gas gauge battery\",\"group\":null,\"source\":\"hid\",\"c\":30.95},"
    "{\"name\":\"NAND CH0 temp\",\"group\":\"ssd\",\"source\":\"hid\",\"c\":38.45},"
    "{\"name\":\"TH0a\",\"group\":\"ssd\",\"source\":\"smc\",\"c\":42.33},"
    "{\"name\":\"TH0b\",\"group\":\"ssd\",\"source\":\"smc\",\"c\":40.16},"
    "{\"name\":\"TH0x\",\"group\":\"ssd\",\"source\":\"smc\",\"c\":38.27},"
    "{\"name\":\"Te02\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":37.14},"
    "{\"name\":\"Te09\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":41.12},"
    "{\"name\":\"Te0M\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":36.23},"
    "{\"name\":\"Te0Z\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":43.32},"
    "{\"name\":\"Te0t\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":47.93},"
    "{\"name\":\"Te0v\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":47.20},"
    "{\"name\":\"Te52\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":47.84},"
    "{\"name\":\"Te5L\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":38.99},"
    "{\"name\":\"Te5M\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":38.16},"
    "{\"name\":\"Te5y\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":36.85},"
    "{\"name\":\"Tg03\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":42.90},"
    "{\"name\":\"Tg07\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":39.78},"
    "{\"name\":\"Tg08\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":38.52},"
    "{\"name\":\"Tg0H\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":41.89},"
    "{\"name\":\"Tg0P\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":36.86},"
    "{\"name\":\"Tg0Q\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":47.91},"
    "{\"name\":\"Tg0X\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":45.45},"
    "{\"name\":\"Tg0Z\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":38.73},"
    "{\"name\":\"Tg0b\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":43.19},"
    "{\"name\":\"Tg0e\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":38.12},"
    "{\"name\":\"Tg0f\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":38.00},"
    "{\"name\":\"Tg0x\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":40.60},"
    "{\"name\":\"Tg12\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":44.59},"
    "{\"name\":\"Tg13\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":36.83},"
    "{\"name\":\"Tg15\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":47.24},"
    "{\"name\":\"Tg1L\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":39.02},"
    "{\"name\":\"Tg1Y\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":37.97},"
    "{\"name\":\"Tg1b\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":41.85},"
    "{\"name\":\"Tg1e\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":46.86},"
    "{\"name\":\"Tg1g\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":40.99},"
    "{\"name\":\"Tg1l\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":42.44},"
    "{\"name\":\"Tg1y\",\"group\":\"gpu\",\"source\":\"smc\",\"c\":47.84},"
    "{\"name\":\"Tp00\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":3.05},"
    "{\"name\":\"Tp06\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp08\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp0H\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp0J\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp0M\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":2.62},"
    "{\"name\":\"Tp0T\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp0W\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":2.10},"
    "{\"name\":\"Tp0h\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp0o\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp0r\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp0t\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp0z\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp15\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp16\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":2.94},"
    "{\"name\":\"Tp18\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp1F\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp1H\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp1W\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":3.34},"
    "{\"name\":\"Tp1a\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp1f\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp1i\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp1j\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp1l\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":3.03},"
    "{\"name\":\"Tp1r\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":3.17},"
    "{\"name\":\"Tp1x\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp24\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp2D\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp2O\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp2T\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp2p\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp2r\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp2u\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":3.31},"
    "{\"name\":\"Tp56\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5D\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5F\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":2.38},"
    "{\"name\":\"Tp5G\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5M\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5O\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5P\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5Q\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5U\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5Z\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5d\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":2.68},"
    "{\"name\":\"Tp5f\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":3.03},"
    "{\"name\":\"Tp5h\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":2.56},"
    "{\"name\":\"Tp5k\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":3.34},"
    "{\"name\":\"Tp5l\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5m\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5q\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Tp5s\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpD4\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDM\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDO\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDT\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDW\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDc\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDe\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":2.59},"
    "{\"name\":\"TpDf\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDi\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDk\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDn\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":2.04},"
    "{\"name\":\"TpDo\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDp\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDq\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"TpDw\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":40.00},"
    "{\"name\":\"Ts02\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":47.17},"
    "{\"name\":\"Ts0A\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":36.31},"
    "{\"name\":\"Ts0H\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":36.87},"
    "{\"name\":\"Ts0L\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":44.01},"
    "{\"name\":\"Ts0S\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":47.37},"
    "{\"name\":\"Ts0W\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":42.41},"
    "{\"name\":\"Ts0d\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":36.76},"
    "{\"name\":\"Ts0h\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":36.42},"
    "{\"name\":\"Ts0p\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":45.83},"
    "{\"name\":\"Ts0r\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":44.26},"
    "{\"name\":\"Ts12\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":39.72},"
    "{\"name\":\"Ts1B\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":47.81},"
    "{\"name\":\"Ts1C\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":39.37},"
    "{\"name\":\"Ts1T\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":37.78},"
    "{\"name\":\"Ts1a\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":47.60},"
    "{\"name\":\"Ts1l\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":36.67},"
    "{\"name\":\"Ts1m\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":40.35},"
    "{\"name\":\"Ts1v\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":38.16},"
    "{\"name\":\"Ts1w\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":43.68},"
    "{\"name\":\"Ts9F\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":41.87},"
    "{\"name\":\"Ts9L\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":39.02},"
    "{\"name\":\"Ts9Q\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":43.53},"
    "{\"name\":\"Ts9Y\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":37.28},"
    "{\"name\":\"Ts9c\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":47.80},"
    "{\"name\":\"Ts9d\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":45.40},"
    "{\"name\":\"Ts9g\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":38.51},"
    "{\"name\":\"Ts9p\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":43.15},"
    "{\"name\":\"Ts9r\",\"group\":\"cpu-s\",\"source\":\"smc\",\"c\":39.26}"
    "]}\n";

// Through the executable: the reply above, and the trace of start-up and one sample. Start-up
// reads "#KEY" (3340) and asks every index once, in order; the sample reads the 165 temperature
// keys, FNum, the three keys of each of the two fans and PSTR, two exchanges each.
TEST(Cycle, LargestShippedMachineThroughTheExecutable) {
  std::string trace = temp_file("");
  RunResult r =
      run_plugin({"--once"}, "",
                 {"VELMORIN_TEMPS_MACHINE=" + profile_path("macbook-pro-16-m4-max.profile"),
                  "VELMORIN_TEMPS_TRACE=" + trace});
  EXPECT_EQ(r.out, std::string(HANDSHAKE) + LARGEST_MACHINE_REPLY);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);

  std::string start = "hid-services 64\nsmc 9 234b4559 0\nsmc 5 234b4559 0\n";
  for (int i = 0; i < 3340; i++)
    start += "smc 8 00000000 " + std::to_string(i) + "\n";
  std::string lines = read_file(trace);
  ASSERT_EQ(lines.compare(0, start.size(), start), 0) << lines.substr(0, 200);
  size_t exchanges = 0, copies = 0;
  for (size_t at = start.size(), end; at < lines.size(); at = end + 1) {
    end = std::min(lines.find('\n', at), lines.size());
    if (lines.compare(at, 4, "smc ") == 0)
      exchanges++;
    else if (lines.compare(at, 4, "hid-") == 0)
      copies++;
  }
  EXPECT_EQ(exchanges, 2u * (165 + 1 + 2 * 3 + 1));
  EXPECT_EQ(copies, 64u + 63u); // every name; every event but that of "PMU tcal"
}
