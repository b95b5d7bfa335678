// Discovery of the temperature keys and their reading in every cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot.h"
#include "support.h"
#include "table/table.h"

static std::vector<std::string> stored_keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < nSmcKeys; i++)
    keys.push_back(std::string(smcKeys[i], 4));
  return keys;
}

static std::string flt_key(const std::string &key, double value) {
  return "smc \"" + key + "\" \"flt \" 4 =" + std::to_string(value) + "\n";
}

TEST(SmcKeys, PrefixesSelectKeysAndGroups) {
  struct Case {
    const char *key;
    const char *group; // NULL: dropped at discovery
  } cases[] = {{"Tp01", "cpu-p"}, {"Tpzz", "cpu-p"},    {"Te05", "cpu-e"}, {"Ts0S", "cpu-s"},
               {"Tg0f", "gpu"},   {"TH0a", "ssd"},      {"TH0x", "ssd"},   {"TH00", "ssd"},
               {"TH1a", nullptr}, {"THx0", nullptr},    {"TP01", nullptr}, {"TG0f", nullptr},
               {"tp01", nullptr}, {"Ta01", nullptr},    {"TB0T", nullptr}, {"TE05", nullptr},
               {"Xp01", nullptr}, {"\\xd4p01", nullptr}};
  std::string profile;
  for (const Case &c : cases)
    profile += flt_key(c.key, 42.0);
  ASSERT_TRUE(boot(profile));

  std::vector<std::string> expected;
  for (const Case &c : cases)
    if (c.group)
      expected.push_back(c.key);
  EXPECT_EQ(stored_keys(), expected);

  reset_tables();
  smc_sample_keys();
  ASSERT_EQ(nsensors, (int)expected.size());
  int row = 0;
  for (const Case &c : cases) {
    if (!c.group)
      continue;
    EXPECT_STREQ(sensors[row].name, c.key);
    EXPECT_STREQ(sensors[row].group, c.group) << c.key;
    EXPECT_STREQ(sensors[row].source, "smc");
    EXPECT_EQ(sensors[row].c, 42.0);
    row++;
  }
}

TEST(SmcKeys, AsksExactlyTheIndicesBelowTheKeyCount) {
  struct Case {
    const char *count; // the "#KEY" line's data
    long indices;      // by-index exchanges asked
    int stored;
  } cases[] = {{"00000000", 0, 0},
               {"00000001", 1, 0},
               {"00000002", 2, 1},
               {"00000003", 3, 1},
               {"00000004", 4, 2}};
  for (const Case &c : cases) {
    // "#KEY" is index 0 here, so the temperature keys are at 1 and 3.
    ASSERT_TRUE(boot(std::string("smc \"#KEY\" ui32 4 ") + c.count + "\n" + flt_key("Tp01", 50) +
                     flt_key("Ab01", 50) + flt_key("Tg01", 50)));
    EXPECT_EQ(standin_exchanges(), 2 + c.indices) << c.count;
    EXPECT_EQ(nSmcKeys, c.stored) << c.count;
  }
}

TEST(SmcKeys, CountsFromOddNumbersSaturateOrGiveNothing) {
  struct Case {
    const char *what;
    const char *data; // "#KEY" as "flt "
    long indices;     // by-index exchanges asked
    int stored;
  } cases[] = {{"negative", "=-5", 0, 0},
               {"NaN", "0000c07f", 0, 0},
               {"0.9", "=0.9", 0, 0},
               {"2.9 truncates to 2", "=2.9", 2, 1},
               // Would wrap to 0 if converted blindly; saturated, the walk ends with a full table.
               {"2^33 saturates", "00000050", 601, 600}};
  for (const Case &c : cases) {
    std::string profile = std::string("smc \"#KEY\" \"flt \" 4 ") + c.data + "\n";
    for (int i = 0; i < 601; i++) {
      char key[5];
      snprintf(key, sizeof key, "Tp%02x", i % 256);
      profile += flt_key(key, 50);
    }
    ASSERT_TRUE(boot(profile)) << c.what;
    EXPECT_EQ(standin_exchanges(), 2 + c.indices) << c.what;
    EXPECT_EQ(nSmcKeys, c.stored) << c.what;
  }
}

TEST(SmcKeys, StopsRightAfterThe600thKey) {
  std::string profile;
  for (int i = 0; i < 700; i++) {
    char key[5];
    snprintf(key, sizeof key, "Tg%02X", i % 256);
    profile += flt_key(key, 45);
  }
  ASSERT_TRUE(boot(profile)); // "#KEY" is implicit: 700
  EXPECT_EQ(nSmcKeys, 600);
  EXPECT_EQ(standin_exchanges(), 2 + 600);
  EXPECT_EQ(std::string(smcKeys[599], 5), std::string("Tg57\0", 5)); // index 599 = 0x257
}

TEST(SmcKeys, FailedIndicesAreDroppedAndTheWalkGoesOn) {
  ASSERT_TRUE(
      boot(flt_key("Tp01", 50) + flt_key("Tp02", 51) + flt_key("Tp03", 52) + "smc-index-fail 1\n"));
  EXPECT_EQ(stored_keys(), (std::vector<std::string>{"Tp01", "Tp03"}));
  EXPECT_EQ(standin_exchanges(), 2 + 3);
}

TEST(SmcKeys, DuplicatesAreKeptAndReadTwice) {
  ASSERT_TRUE(boot(flt_key("Te05", 44) + flt_key("Te05", 99)));
  EXPECT_EQ(stored_keys(), (std::vector<std::string>{"Te05", "Te05"}));
  reset_tables();
  smc_sample_keys();
  ASSERT_EQ(nsensors, 2);
  EXPECT_EQ(sensors[0].c, 44.0); // by name the first line answers
  EXPECT_EQ(sensors[1].c, 44.0);
  EXPECT_EQ(groups[1].n, 2);
}

TEST(SmcKeys, NoKeyCountMeansNoTableButFansStillRead) {
  ASSERT_TRUE(boot("smc \"#KEY\" ui32 4 fail\n" + flt_key("Tp01", 50) + "smc FNum \"ui8 \" 1 01\n" +
                   flt_key("F0Ac", 1000)));
  EXPECT_NE(smc, 0u);
  EXPECT_EQ(nSmcKeys, 0);
  std::string out = capture_stdout(sample);
  EXPECT_NE(out.find("\"fans\":[{\"name\":\"Fan 1\",\"rpm\":1000}]"), std::string::npos) << out;
}

TEST(SmcKeys, AKeyIsSkippedOnlyInTheCycleItFails) {
  ASSERT_TRUE(boot(flt_key("Tp01", 50) + "smc Tp05 \"flt \" 4 fail,=55,=160\n"));
  int seen[3];
  for (int cycle = 0; cycle < 3; cycle++) {
    reset_tables();
    smc_sample_keys();
    seen[cycle] = nsensors;
  }
  EXPECT_EQ(seen[0], 1); // Tp05 failed
  EXPECT_EQ(seen[1], 2);
  EXPECT_EQ(seen[2], 1); // 160 degrees is dropped by the table
}

TEST(SmcKeys, NothingWithoutSmc) {
  ASSERT_TRUE(boot(flt_key("Tp01", 50), STANDIN_FAULT_OPEN_FAILS));
  EXPECT_EQ(nSmcKeys, 0);
  EXPECT_EQ(standin_exchanges(), 0);
  reset_tables();
  smc_sample_keys();
  EXPECT_EQ(nsensors, 0);
  EXPECT_EQ(standin_exchanges(), 0);
}
