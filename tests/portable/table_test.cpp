// The sensor table and the groups: acceptance, capacity, names and aggregation.
#include <gtest/gtest.h>
#include <math.h>

#include <string>

#include "table/table.h"

static const Group *group(const char *id) {
  for (const Group &g : groups)
    if (std::string(g.id) == id)
      return &g;
  return nullptr;
}

TEST(Table, AcceptsOnlyReadingsStrictlyBetweenOneAnd150) {
  struct Case {
    double c;
    bool kept;
  } cases[] = {{1.0, false}, {150.0, false},    {1.01, true},       {149.99, true}, {-20.0, false},
               {0.0, false}, {INFINITY, false}, {-INFINITY, false}, {NAN, false},   {1e300, false}};
  for (const Case &k : cases) {
    reset_tables();
    add("Tp01", "cpu-p", "smc", k.c);
    EXPECT_EQ(nsensors, k.kept ? 1 : 0) << k.c;
    EXPECT_EQ(group("cpu-p")->n, k.kept ? 1 : 0) << k.c;
  }
}

TEST(Table, AggregatesIntoTheMatchingGroup) {
  reset_tables();
  add("a", "cpu-p", "smc", 40.0);
  add("b", "cpu-p", "smc", 55.5);
  add("c", "cpu-p", "smc", 50.0);
  add("d", "cpu-p", "smc", 55.5);
  add("e", "gpu", "smc", 45.0);
  const Group *p = group("cpu-p");
  EXPECT_DOUBLE_EQ(p->sum, 201.0);
  EXPECT_DOUBLE_EQ(p->max, 55.5);
  EXPECT_EQ(p->n, 4);
  EXPECT_EQ(group("gpu")->n, 1);
  EXPECT_EQ(group("cpu-e")->n, 0);
  EXPECT_DOUBLE_EQ(group("cpu-e")->max, -1.0);
  ASSERT_EQ(nsensors, 5);
  EXPECT_STREQ(sensors[4].name, "e");
  EXPECT_STREQ(sensors[4].source, "smc");
  EXPECT_DOUBLE_EQ(sensors[4].c, 45.0);
}

TEST(Table, GroupTextsThatNameNoGroupStayOnTheSensorOnly) {
  const char *texts[] = {nullptr, "GPU", "Cpu-p", "ssd ", "other", ""};
  for (const char *t : texts) {
    reset_tables();
    add("x", t, "hid", 42.0);
    ASSERT_EQ(nsensors, 1);
    EXPECT_EQ(sensors[0].group, t); // the reference itself, not a copy
    for (const Group &g : groups)
      EXPECT_EQ(g.n, 0) << (t ? t : "null");
  }
}

TEST(Table, NamesAreCutAfter63Bytes) {
  struct Case {
    size_t len, stored;
  } cases[] = {{0, 0}, {62, 62}, {63, 63}, {64, 63}, {500, 63}};
  for (const Case &k : cases) {
    reset_tables();
    std::string name(k.len, 'n');
    add(name.c_str(), nullptr, "hid", 42.0);
    EXPECT_EQ(std::string(sensors[0].name), std::string(k.stored, 'n')) << k.len;
  }
}

TEST(Table, FullTableDropsFurtherReadingsEntirely) {
  reset_tables();
  for (int i = 0; i < MAX_SENSORS; i++)
    add("Tg00", "gpu", "smc", 40.0);
  const Group before = *group("gpu");
  add("late", "gpu", "smc", 99.0);
  EXPECT_EQ(nsensors, MAX_SENSORS);
  EXPECT_EQ(group("gpu")->n, before.n);
  EXPECT_EQ(group("gpu")->sum, before.sum);
  EXPECT_EQ(group("gpu")->max, 40.0);
  EXPECT_STRNE(sensors[MAX_SENSORS - 1].name, "late");
}

TEST(Table, ResetEmptiesTableAndGroupsButKeepsTexts) {
  add("a", "ssd", "hid", 30.0);
  add("b", "soc", "hid", 60.0);
  reset_tables();
  EXPECT_EQ(nsensors, 0);
  const char *ids[] = {"cpu-p", "cpu-e", "cpu-s", "gpu", "soc", "ssd"};
  for (int i = 0; i < GROUP_COUNT; i++) {
    EXPECT_STREQ(groups[i].id, ids[i]);
    EXPECT_EQ(groups[i].sum, 0.0);
    EXPECT_EQ(groups[i].max, -1.0);
    EXPECT_EQ(groups[i].n, 0);
  }
}
