// Process entry: start-up in a fixed order, the handshake line, then one sample (--once) or
// the command loop.
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "plugin/plugin.h"
#include "report/report.h"
#include "sources/sources.h"
#include "version.h"

int main(int argc, char **argv) {
  pthread_t watchdogThread;
  // Without a watchdog the plugin still serves its host.
  (void)pthread_create(&watchdogThread, nullptr, watchdog, nullptr);
  setvbuf(stdout, nullptr, _IOLBF, 0);
  const char *simulate = getenv("VELMORIN_TEMPS_SIMULATE");

  hid_open();
  smc_open();
  if (smc != 0)
    smc_discover_keys();

  printf("{\"velmorin_plugin\":%d,\"kind\":\"temperatures\",\"version\":\"%s\"}\n", 1,
         VELMORIN_TEMPS_VERSION);
  fflush(stdout);

  if (argc > 1 && strcmp(argv[1], "--once") == 0) {
    sample();
    return 0;
  }
  return command_loop(simulate);
}
