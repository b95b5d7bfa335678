// The sensor table and the six temperature groups of one sample cycle: the sources add their
// readings here, the report reads them back.
#pragma once

#include <stdint.h>

enum { MAX_SENSORS = 512, SENSOR_NAME_SIZE = 64, GROUP_COUNT = 6 };

// One accepted reading. group and source refer to texts that live for the whole process.
struct Sensor {
  char name[SENSOR_NAME_SIZE]; // zero-terminated copy, at most 63 bytes of text
  const char *group;           // one of the group ids, another text, or NULL for none
  const char *source;          // "hid" or "smc"
  double c;                    // degrees Celsius
};

struct Group {
  const char *id;
  const char *label;
  const char *note;
  double sum; // of this cycle's readings, degrees Celsius
  double max; // -1.0 while n is 0
  int32_t n;
};

extern Sensor sensors[MAX_SENSORS];
extern int32_t nsensors;
extern Group groups[GROUP_COUNT];

void reset_tables(void);
void add(const char *name, const char *group, const char *source, double c);
