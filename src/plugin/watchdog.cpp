// The parent watchdog. An orphan is given another parent by the system, so a change of the
// parent's id means the host has gone.
#include <sys/types.h>
#include <unistd.h>

#include "plugin/plugin.h"

void *watchdog(void *) {
  pid_t parent = getppid();
  for (;;) {
    sleep(2);
    if (getppid() != parent)
      _exit(0);
  }
}
