// The command loop: one line at a time, matched by its first bytes.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "plugin/plugin.h"
#include "report/report.h"

// The first two sample commands are always answered; a simulated failure acts from the third.
static void sample_command(const char *simulate, int32_t *count) {
  if (simulate == nullptr) {
    sample();
    return;
  }
  if (*count < 2) {
    (*count)++;
    sample();
    return;
  }
  if (strcmp(simulate, "crash") == 0)
    abort();
  if (strcmp(simulate, "hang") == 0)
    for (;;)
      pause();
  if (strcmp(simulate, "garbage") == 0) {
    printf("%%%% not json %%%%\n");
    fflush(stdout);
    return;
  }
  sample();
}

// A line longer than the buffer arrives in pieces of 255 bytes, each taken as a command line.
// strncmp stops at the zero byte, so a line shorter than the word never matches.
int command_loop(const char *simulate) {
  char line[256];
  int32_t count = 0;
  while (fgets(line, sizeof line, stdin) != nullptr) {
    if (strncmp(line, "quit", 4) == 0)
      return 0;
    if (strncmp(line, "sample", 6) == 0) {
      sample_command(simulate, &count);
    } else {
      puts("{\"ok\":false,\"error\":\"unknown command\"}");
      fflush(stdout);
    }
  }
  return 0;
}
