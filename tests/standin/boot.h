// Starts the plugin's sources on a stand-in machine given as profile text, as start-up does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/standin/standin.h"
#include "report/report.h"
#include "sources/sources.h"

inline void forget_sources() {
  smc = 0;
  nSmcKeys = 0;
  hidServices = nullptr;
}

// Loads the machine and runs the start-up steps; faults apply from the start.
inline ::testing::AssertionResult boot(const std::string &profile, unsigned faults = 0) {
  standin_reset();
  forget_sources();
  char err[512];
  if (!standin_load(profile.c_str(), "test.profile", err, sizeof err))
    return ::testing::AssertionFailure() << err;
  standin_set_faults(faults);
  hid_open();
  smc_open();
  if (smc != 0)
    smc_discover_keys();
  return ::testing::AssertionSuccess();
}

// Loads the machine without starting the sources, for tests of single calls.
inline ::testing::AssertionResult load(const std::string &profile) {
  standin_reset();
  forget_sources();
  char err[512];
  if (!standin_load(profile.c_str(), "test.profile", err, sizeof err))
    return ::testing::AssertionFailure() << err;
  return ::testing::AssertionSuccess();
}
