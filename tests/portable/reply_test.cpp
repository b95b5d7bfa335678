// The reply document written from the tables, with no SMC connection and no HID services.
#include <gtest/gtest.h>

#include "report/report.h"
#include "sources/sources.h"
#include "support.h"
#include "table/table.h"

class Reply : public ::testing::Test {
protected:
  void SetUp() override {
    smc = 0;
    hidServices = nullptr;
    nSmcKeys = 0;
    reset_tables();
  }
};

TEST_F(Reply, NoSourcesGiveTheEmptyDocument) {
  add("stale", "gpu", "smc", 50.0); // the cycle starts from empty tables
  EXPECT_EQ(capture_stdout(sample), EMPTY_REPLY);
  EXPECT_EQ(nsensors, 0);
}

TEST_F(Reply, GroupsWithReadingsOnlyInStoredOrder) {
  add("NAND CH0 temp", "ssd", "hid", 36.4);
  add("Te05", "cpu-e", "smc", 44.125);
  add("Tp01", "cpu-p", "smc", 52.5);
  add("Tp05", "cpu-p", "smc", 55.0);
  EXPECT_EQ(capture_stdout(put_reply),
            "{\"ok\":true,\"groups\":["
            "{\"id\":\"cpu-p\",\"label\":\"CPU performance cores\",\"note\":\"SMC Tp* keys\","
            "\"avg\":53.75,\"max\":55.00,\"n\":2},"
            "{\"id\":\"cpu-e\",\"label\":\"CPU efficiency cores\",\"note\":\"SMC Te* keys\","
            "\"avg\":44.12,\"max\":44.12,\"n\":1},"
            "{\"id\":\"ssd\",\"label\":\"SSD\",\"note\":\"NAND sensor (HID) and SMC TH0x\","
            "\"avg\":36.40,\"max\":36.40,\"n\":1}],"
            "\"fans\":[],\"power\":{},\"sensors\":["
            "{\"name\":\"NAND CH0 temp\",\"group\":\"ssd\",\"source\":\"hid\",\"c\":36.40},"
            "{\"name\":\"Te05\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":44.12},"
            "{\"name\":\"Tp01\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":52.50},"
            "{\"name\":\"Tp05\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":55.00}]}\n");
}

TEST_F(Reply, SensorsWithoutGroupOrWithOddTextsAreStillListed) {
  add("HID sensor", nullptr, "hid", 35.0);
  add("a\"b\\c\td\xc3\xa9\xff", "GP\"U", "hid", 40.0);
  EXPECT_EQ(capture_stdout(put_reply),
            "{\"ok\":true,\"groups\":[],\"fans\":[],\"power\":{},\"sensors\":["
            "{\"name\":\"HID sensor\",\"group\":null,\"source\":\"hid\",\"c\":35.00},"
            "{\"name\":\"a\\\"b\\\\cd\xc3\xa9\xef\xbf\xbd\",\"group\":\"GP\\\"U\","
            "\"source\":\"hid\",\"c\":40.00}]}\n");
}

TEST_F(Reply, AllSixGroupsInStoredOrder) {
  const char *ids[] = {"ssd", "soc", "gpu", "cpu-s", "cpu-e", "cpu-p"}; // recorded in reverse
  for (const char *id : ids)
    add(id, id, "smc", 42.0);
  std::string sensors;
  for (const char *id : ids)
    sensors += std::string(sensors.empty() ? "" : ",") + "{\"name\":\"" + id + "\",\"group\":\"" +
               id + "\",\"source\":\"smc\",\"c\":42.00}";
  EXPECT_EQ(capture_stdout(put_reply),
            "{\"ok\":true,\"groups\":["
            "{\"id\":\"cpu-p\",\"label\":\"CPU performance cores\",\"note\":\"SMC Tp* keys\","
            "\"avg\":42.00,\"max\":42.00,\"n\":1},"
            "{\"id\":\"cpu-e\",\"label\":\"CPU efficiency cores\",\"note\":\"SMC Te* keys\","
            "\"avg\":42.00,\"max\":42.00,\"n\":1},"
            "{\"id\":\"cpu-s\",\"label\":\"CPU super cores\","
            "\"note\":\"SMC Ts* keys (likely the super-core cluster)\","
            "\"avg\":42.00,\"max\":42.00,\"n\":1},"
            "{\"id\":\"gpu\",\"label\":\"GPU\",\"note\":\"SMC Tg* keys\","
            "\"avg\":42.00,\"max\":42.00,\"n\":1},"
            "{\"id\":\"soc\",\"label\":\"SoC die\",\"note\":\"PMU tdie sensors (HID)\","
            "\"avg\":42.00,\"max\":42.00,\"n\":1},"
            "{\"id\":\"ssd\",\"label\":\"SSD\",\"note\":\"NAND sensor (HID) and SMC TH0x\","
            "\"avg\":42.00,\"max\":42.00,\"n\":1}],"
            "\"fans\":[],\"power\":{},\"sensors\":[" +
                sensors + "]}\n");
}

// An average is rounded to two decimals as printf rounds, never cut: one reading of 45.678 is
// 45.68, and the mean of 40.25 and 40.5 is 40.375 exactly, a tie that rounds to 40.38.
TEST_F(Reply, AveragesRoundLikeTheReadings) {
  add("Tp01", "cpu-p", "smc", 45.678);
  add("Te01", "cpu-e", "smc", 40.25);
  add("Te02", "cpu-e", "smc", 40.5);
  EXPECT_EQ(capture_stdout(put_reply),
            "{\"ok\":true,\"groups\":["
            "{\"id\":\"cpu-p\",\"label\":\"CPU performance cores\",\"note\":\"SMC Tp* keys\","
            "\"avg\":45.68,\"max\":45.68,\"n\":1},"
            "{\"id\":\"cpu-e\",\"label\":\"CPU efficiency cores\",\"note\":\"SMC Te* keys\","
            "\"avg\":40.38,\"max\":40.50,\"n\":2}],"
            "\"fans\":[],\"power\":{},\"sensors\":["
            "{\"name\":\"Tp01\",\"group\":\"cpu-p\",\"source\":\"smc\",\"c\":45.68},"
            "{\"name\":\"Te01\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":40.25},"
            "{\"name\":\"Te02\",\"group\":\"cpu-e\",\"source\":\"smc\",\"c\":40.50}]}\n");
}
