// One sample cycle and its reply document, streamed to standard output piece by piece.
#include <math.h>
#include <stdio.h>

#include "report/report.h"
#include "sources/convert.h"
#include "sources/sources.h"
#include "table/table.h"

static void put_groups(void) {
  const char *sep = "";
  for (const Group &g : groups) {
    if (g.n == 0)
      continue;
    printf("%s{\"id\":\"%s\",\"label\":", sep, g.id);
    json_put_string(g.label);
    fputs(",\"note\":", stdout);
    json_put_string(g.note);
    printf(",\"avg\":%.2f,\"max\":%.2f,\"n\":%d}", g.sum / (double)g.n, g.max, g.n);
    sep = ",";
  }
}

// Speeds in revolutions per minute. A value that is not finite is no JSON number: a speed
// like that counts as unread, a minimum or maximum like that is left out.
static void put_fans(void) {
  if (smc == 0)
    return;
  double fanCount;
  if (!smc_read(smc, "FNum", &fanCount))
    return;
  int32_t nfans = count_i32(fanCount);

  const char *sep = "";
  for (int i = 0; i < nfans && i < SMC_MAX_FANS; i++) {
    char key[5];
    double rpm;
    double min = -1.0;
    double max = -1.0;
    snprintf(key, sizeof key, "F%dAc", i);
    if (!smc_read(smc, key, &rpm) || !isfinite(rpm))
      continue;
    snprintf(key, sizeof key, "F%dMn", i);
    smc_read(smc, key, &min); // a failed read leaves -1.0
    snprintf(key, sizeof key, "F%dMx", i);
    smc_read(smc, key, &max);

    printf("%s{\"name\":\"Fan %d\",\"rpm\":%.0f", sep, i + 1, rpm);
    if (min >= 0.0 && isfinite(min))
      printf(",\"min\":%.0f", min);
    if (max > 0.0 && isfinite(max))
      printf(",\"max\":%.0f", max);
    putchar('}');
    sep = ",";
  }
}

// Watts; NaN fails both bounds.
static void put_power(void) {
  double watts;
  if (smc != 0 && smc_read(smc, "PSTR", &watts) && watts >= 0.0 && watts < 1000.0)
    printf("\"system_w\":%.2f", watts);
}

static void put_sensors(void) {
  for (int32_t i = 0; i < nsensors; i++) {
    const Sensor &s = sensors[i];
    fputs(i == 0 ? "{\"name\":" : ",{\"name\":", stdout);
    json_put_string(s.name);
    fputs(",\"group\":", stdout);
    if (s.group == nullptr)
      fputs("null", stdout);
    else
      json_put_string(s.group);
    printf(",\"source\":\"%s\",\"c\":%.2f}", s.source, s.c);
  }
}

void put_reply(void) {
  fputs("{\"ok\":true,\"groups\":[", stdout);
  put_groups();
  fputs("],\"fans\":[", stdout);
  put_fans();
  fputs("],\"power\":{", stdout);
  put_power();
  fputs("},\"sensors\":[", stdout);
  put_sensors();
  fputs("]}\n", stdout);
  fflush(stdout);
}

void sample(void) {
  reset_tables();
  hid_sample_services();
  smc_sample_keys();
  put_reply();
}
