// The sensor table and the temperature groups of one sample cycle.
#include <string.h>

#include "table/table.h"

Sensor sensors[MAX_SENSORS];
int32_t nsensors;

Group groups[GROUP_COUNT] = {
    {"cpu-p", "CPU performance cores", "SMC Tp* keys", 0.0, -1.0, 0},
    {"cpu-e", "CPU efficiency cores", "SMC Te* keys", 0.0, -1.0, 0},
    {"cpu-s", "CPU super cores", "SMC Ts* keys (likely the super-core cluster)", 0.0, -1.0, 0},
    {"gpu", "GPU", "SMC Tg* keys", 0.0, -1.0, 0},
    {"soc", "SoC die", "PMU tdie sensors (HID)", 0.0, -1.0, 0},
    {"ssd", "SSD", "NAND sensor (HID) and SMC TH0x", 0.0, -1.0, 0},
};

void reset_tables(void) {
  nsensors = 0;
  for (Group &g : groups) {
    g.sum = 0.0;
    g.max = -1.0;
    g.n = 0;
  }
}

// Keeps a plausible reading (strictly between 1 and 150 degrees) while the table has room, and
// folds it into the group whose id equals group. The comparisons are false for NaN.
void add(const char *name, const char *group, const char *source, double c) {
  if (!(c > 1.0 && c < 150.0))
    return;
  if (nsensors >= MAX_SENSORS)
    return;

  Sensor *s = &sensors[nsensors++];
  size_t len = strnlen(name, SENSOR_NAME_SIZE - 1);
  memcpy(s->name, name, len);
  s->name[len] = '\0';
  s->group = group;
  s->source = source;
  s->c = c;
  if (group == nullptr)
    return;

  for (Group &g : groups) {
    if (strcmp(g.id, group) == 0) {
      g.sum += c;
      g.n++;
      if (c > g.max)
        g.max = c;
      return;
    }
  }
}
