// The recorder: the machine this process runs on, written as a machine profile that the
// emulating build replays. It asks the SMC only by index, for key information and for reads.
#pragma once

#include <stdint.h>
#include <stdio.h>

// A profile holds at most this many smc lines and smc-index-fail lines.
enum { RECORD_MAX_LINES = 16384, RECORD_MAX_INDEX_FAILS = 256 };

struct RecordSummary {
  int smcService;      // 1 when the SMC user client opened
  int keyCountRead;    // 1 when "#KEY" read as a number
  uint32_t keyCount;   // "#KEY" as a count, the indices a full walk asks
  uint32_t asked;      // indices asked
  uint32_t indexFails; // of those, the ones whose exchange failed
  uint32_t byName;     // keys the plugin reads by name that no index gave, recorded after them
  uint32_t lines;      // smc lines written
  uint32_t zeroed;     // keys written by name, type and size only, with zeros for data
  uint32_t services;   // hid lines written
  uint32_t unnamed;    // services whose "Product" is no string or does not convert
  int cut;             // 1 when the walk stopped before "#KEY" indices: a profile's limits
};

// The machine's names a recording writes as machine lines: model, chip, OS version, in the
// order of profile::MachineName (profile/machine.h).
enum { RECORD_MACHINE_NAMES = 3 };

// Text of the header: what the machine and its system call themselves, and the time of the
// recording (UTC, ISO 8601). names holds the machine's own names, nullptr for each it does not
// give; each is a machine line.
struct RecordHeader {
  const char *machine;
  const char *os;
  const char *date;
  const char *version;
  const char *names[RECORD_MACHINE_NAMES] = {};
};

// Opens the HID services and the SMC and reads the SMC's keys, once.
void record_read(RecordSummary *summary);
// Writes what record_read read to out, reading each HID service once on the way. Returns 1
// when everything was written, 0 on a write error.
int record_write(FILE *out, const RecordHeader *header, RecordSummary *summary);
// Both, in that order.
int record_machine(FILE *out, const RecordHeader *header, RecordSummary *summary);
