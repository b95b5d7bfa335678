// Reading one SMC key: the six data types, the failures, and the exchanges each read costs.
#include <gtest/gtest.h>

#include "boot.h"

TEST(SmcRead, DecodesTheSixTypes) {
  ASSERT_TRUE(load("smc \"#KEY\" ui32 4 00000100\n"
                   "smc F50a \"flt \" 4 00004842\n"
                   "smc Sn05 sp78 2 ff80\n"
                   "smc S405 sp78 2 2880\n"
                   "smc Smin sp78 2 8000\n"
                   "smc Fmax fpe2 2 ffff\n"
                   "smc U16a ui16 2 0102\n"
                   "smc U8aa \"ui8 \" 1 ff\n"
                   "smc U32s ui32 2 01020304\n"
                   "smc U8bg \"ui8 \" 32 07\n"
                   "smc F8ok fpe2 1 0006\n"));
  smc_open();
  ASSERT_NE(smc, 0u);
  struct Case {
    const char *key;
    double value;
  } cases[] = {{"#KEY", 256.0},      {"F50a", 50.0},     {"Sn05", -0.5},  {"S405", 40.5},
               {"Smin", -128.0},     {"Fmax", 16383.75}, {"U16a", 258.0}, {"U8aa", 255.0},
               {"U32s", 16909060.0}, {"U8bg", 7.0},      {"F8ok", 1.5}};
  for (const Case &c : cases) {
    double v = -1.0;
    long before = standin_exchanges();
    EXPECT_EQ(smc_read(smc, c.key, &v), 1) << c.key;
    EXPECT_EQ(v, c.value) << c.key;
    EXPECT_EQ(standin_exchanges() - before, 2) << c.key; // key info, then the value
  }
}

TEST(SmcRead, FailuresLeaveTheCallersValueAlone) {
  ASSERT_TRUE(load("smc Fsz2 \"flt \" 2 00004842\n"
                   "smc Fsz8 \"flt \" 8 00004842\n"
                   "smc Siz0 \"ui8 \" 0 05\n"
                   "smc Sz33 \"ui8 \" 33 05\n"
                   "smc Case \"Flt \" 4 00004842\n"
                   "smc Zero \"flt\\x00\" 4 00004842\n"
                   "smc Ui8z \"ui8\\x00\" 1 05\n"
                   "smc UPPR UI16 2 0102\n"
                   "smc Othr si16 2 0102\n"
                   "smc Ires ui16 2 0102 info-result=0x85\n"
                   "smc Rres ui16 2 0102 read-result=0x87\n"
                   "smc Ifal ui16 2 fail\n"
                   "smc Rfal ui16 2 read-fail\n"));
  smc_open();
  struct Case {
    const char *key;
    long exchanges;
  } cases[] = {{"Fsz2", 2}, {"Fsz8", 2}, {"Siz0", 1}, {"Sz33", 1}, {"Case", 2},
               {"Zero", 2}, {"Ui8z", 2}, {"UPPR", 2}, {"Othr", 2}, {"Ires", 1},
               {"Rres", 2}, {"Ifal", 1}, {"Rfal", 2}, {"None", 1}};
  for (const Case &c : cases) {
    double v = -1.0;
    long before = standin_exchanges();
    EXPECT_EQ(smc_read(smc, c.key, &v), 0) << c.key;
    EXPECT_EQ(v, -1.0) << c.key;
    EXPECT_EQ(standin_exchanges() - before, c.exchanges) << c.key;
  }
}

TEST(SmcRead, KeyBytesAbove0x7FTakeExactlyTheirOwnByte) {
  ASSERT_TRUE(load("smc \"\\xe9\\x80\\xff\\x7f\" \"ui8 \" 1 2a\n"
                   "smc \"\\x7f\\xff\\x80\\xe9\" \"ui8 \" 1 2b\n"));
  smc_open();
  double v = 0.0;
  EXPECT_EQ(smc_read(smc, "\xe9\x80\xff\x7f", &v), 1);
  EXPECT_EQ(v, 42.0);
  EXPECT_EQ(smc_read(smc, "\x7f\xff\x80\xe9", &v), 1);
  EXPECT_EQ(v, 43.0);
}

TEST(SmcRead, NothingIsCachedBetweenReads) {
  ASSERT_TRUE(load("smc Tp01 \"flt \" 4 =40,=41.5,fail,=43\n"));
  smc_open();
  double seen[5];
  int ok[5];
  for (int i = 0; i < 5; i++) {
    seen[i] = 0.0;
    ok[i] = smc_read(smc, "Tp01", &seen[i]);
  }
  EXPECT_EQ(ok[0], 1);
  EXPECT_EQ(seen[0], 40.0);
  EXPECT_EQ(seen[1], 41.5);
  EXPECT_EQ(ok[2], 0);
  EXPECT_EQ(seen[2], 0.0);
  EXPECT_EQ(seen[3], 43.0);
  EXPECT_EQ(seen[4], 40.0); // the list starts over
}

TEST(SmcOpen, NoServiceOrNoConnectionMeansNoSmc) {
  struct Case {
    const char *what;
    const char *profile;
    unsigned faults;
  } cases[] = {{"no smc lines", "hid 40 x\n", 0},
               {"no service", "smc Tp01 \"flt \" 4 =40\n", STANDIN_FAULT_NO_SMC_SERVICE},
               {"open fails", "smc Tp01 \"flt \" 4 =40\n", STANDIN_FAULT_OPEN_FAILS},
               {"handle 0", "smc Tp01 \"flt \" 4 =40\n", STANDIN_FAULT_OPEN_HANDLE_0}};
  for (const Case &c : cases) {
    ASSERT_TRUE(load(c.profile));
    standin_set_faults(c.faults);
    smc = 12345;
    smc_open();
    EXPECT_EQ(smc, 0u) << c.what;
    EXPECT_EQ(standin_live_io_objects(), 0) << c.what; // the service is released either way
    EXPECT_EQ(standin_live_objects(), 0) << c.what;    // and the matching dictionary consumed
  }
}
