// The HID temperature services: matching, naming rules, group choice and skipped services.
#include <gtest/gtest.h>

#include <string>

#include "boot.h"
#include "support.h"

// Cuts the reply from the sensors array to its end, so a case need not spell out the groups, fans
// and power before it. A reply without that array comes back whole, and the failed comparison then
// prints all of it.
static std::string sensors_part(const std::string &reply) {
  size_t at = reply.find("\"sensors\":[");
  return at == std::string::npos ? reply : reply.substr(at);
}

// The names set rules against each other: "tcal" wins over "tdie" and skips the service, "tdie"
// wins over "NAND", and both group words match in their exact case only. The readings 150, 1 and
// nan and the service without an event are left out of the sensors and of the group averages.
TEST(Hid, NamesDecideSkipAndGroup) {
  // 63 letters and the terminating null fill the 64 bytes exactly; one letter more would give the
  // default name.
  std::string longName(63, 'L'); // fits the name buffer: it leaves it full
  ASSERT_TRUE(boot("hid 45 \"PMU tcal tdie\"\n"
                   "hid 46 \"tdie and NAND\"\n"
                   "hid 47 \"NAND CH0\"\n"
                   "hid 48 \"PMU TDIE1\"\n"
                   "hid 49 \"nand x\"\n"
                   "hid 50 " +
                   longName +
                   "\n"
                   "hid 51 -\n"
                   "hid 150 hot\n"
                   "hid 1 cold\n"
                   "hid nan notanumber\n"
                   "hid - \"no event tdie\"\n"
                   "hid 52 excluded page=1\n"
                   "hid 53 excluded2 usage=6\n"
                   "hid 54 \"last tdie\"\n"));
  std::string reply = capture_stdout(sample);
  // Group soc holds 46 and 54, hence the average 50.00, the maximum 54.00 and n 2. The tcal
  // service's 45 would have pulled the average down.
  EXPECT_EQ(reply,
            "{\"ok\":true,\"groups\":["
            "{\"id\":\"soc\",\"label\":\"SoC die\",\"note\":\"PMU tdie sensors (HID)\","
            "\"avg\":50.00,\"max\":54.00,\"n\":2},"
            "{\"id\":\"ssd\",\"label\":\"SSD\",\"note\":\"NAND sensor (HID) and SMC TH0x\","
            "\"avg\":47.00,\"max\":47.00,\"n\":1}],"
            "\"fans\":[],\"power\":{},\"sensors\":["
            "{\"name\":\"tdie and NAND\",\"group\":\"soc\",\"source\":\"hid\",\"c\":46.00},"
            "{\"name\":\"NAND CH0\",\"group\":\"ssd\",\"source\":\"hid\",\"c\":47.00},"
            "{\"name\":\"PMU TDIE1\",\"group\":null,\"source\":\"hid\",\"c\":48.00},"
            "{\"name\":\"nand x\",\"group\":null,\"source\":\"hid\",\"c\":49.00},"
            "{\"name\":\"" +
                longName +
                "\",\"group\":null,\"source\":\"hid\",\"c\":50.00},"
                "{\"name\":\"HID sensor\",\"group\":null,\"source\":\"hid\",\"c\":51.00},"
                "{\"name\":\"last tdie\",\"group\":\"soc\",\"source\":\"hid\",\"c\":54.00}]}\n");
  // 14 profile lines less the two excluded by page or usage leave 12 names to copy; less the tcal
  // service, 11 events.
  EXPECT_EQ(standin_property_copies(), 12); // the two excluded services are not in the array
  EXPECT_EQ(standin_event_copies(), 11);    // nor is the tcal service's event asked for
}

TEST(Hid, NoMatchingMeansNoServicesAndNothingKept) {
  for (unsigned fault : {STANDIN_FAULT_CF_CREATE, STANDIN_FAULT_DICTIONARY_CREATE}) {
    // Booting must succeed even so: a machine whose HID services cannot be matched is still a
    // usable one.
    ASSERT_TRUE(boot("hid 40 \"PMU tdie1\"\n", fault));
    EXPECT_EQ(hidServices, nullptr);
    EXPECT_EQ(standin_live_objects(), 0) << fault; // the client and the numbers are released
  }
}

// A failure before the name is read costs the sensor, while a failed name costs only the name and
// the group chosen from it: "PMU tdie1" then reports 40.00 with a null group.
TEST(Hid, FailingCallsLeaveServicesOutOrUnnamed) {
  const std::string machine = "hid 40 \"PMU tdie1\"\nhid 41 \"NAND\"\n";
  struct Case {
    const char *what;
    unsigned faults;
    std::string sensors;
  } cases[] = {
      {"no client", STANDIN_FAULT_NO_HID_CLIENT, "\"sensors\":[]}\n"},
      {"no services array", STANDIN_FAULT_NO_SERVICES, "\"sensors\":[]}\n"},
      {"no matching dictionary", STANDIN_FAULT_CF_CREATE, "\"sensors\":[]}\n"},
      {"no events", STANDIN_FAULT_NO_EVENT, "\"sensors\":[]}\n"},
      {"no names", STANDIN_FAULT_NO_PROPERTY,
       "\"sensors\":[{\"name\":\"HID sensor\",\"group\":null,\"source\":\"hid\",\"c\":40.00},"
       "{\"name\":\"HID sensor\",\"group\":null,\"source\":\"hid\",\"c\":41.00}]}\n"},
      // The call fails and leaves 64 bytes of 0xFF: the services keep the default name.
      {"conversion fails", STANDIN_FAULT_CONVERSION,
       "\"sensors\":[{\"name\":\"HID sensor\",\"group\":null,\"source\":\"hid\",\"c\":40.00},"
       "{\"name\":\"HID sensor\",\"group\":null,\"source\":\"hid\",\"c\":41.00}]}\n"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(boot(machine, c.faults)) << c.what;
    // Taken after start-up, since objects held from one sample to the next count too; the sample
    // itself must release whatever it copies.
    long live = standin_live_objects();
    EXPECT_EQ(sensors_part(capture_stdout(sample)), c.sensors) << c.what;
    EXPECT_EQ(standin_live_objects(), live) << c.what;
  }
}

// Only a lower-case "tcal" marks a calibration service, which is skipped before its event is
// asked for; any other spelling names an ordinary sensor without a group.
TEST(Hid, TcalIsMatchedInLowerCaseOnly) {
  struct Case {
    const char *name;
    std::string sensors;
    // Events asked for in one sample: 0 shows that the service was skipped beforehand, which an
    // empty sensors array alone would not prove.
    long events;
  } cases[] = {
      {"PMU TCAL",
       "\"sensors\":[{\"name\":\"PMU TCAL\",\"group\":null,\"source\":\"hid\",\"c\":41.00}]}\n", 1},
      {"PMU Tcal",
       "\"sensors\":[{\"name\":\"PMU Tcal\",\"group\":null,\"source\":\"hid\",\"c\":41.00}]}\n", 1},
      {"PMU tcal", "\"sensors\":[]}\n", 0},
  };
  for (const Case &c : cases) {
    // A fresh boot for each name starts the copy counts again, so they belong to this case alone.
    ASSERT_TRUE(boot(std::string("hid 41 \"") + c.name + "\"\n")) << c.name;
    EXPECT_EQ(sensors_part(capture_stdout(sample)), c.sensors) << c.name;
    // The name is copied even for the skipped service, as it decides the skip.
    EXPECT_EQ(standin_property_copies(), 1) << c.name;
    EXPECT_EQ(standin_event_copies(), c.events) << c.name;
  }
}
