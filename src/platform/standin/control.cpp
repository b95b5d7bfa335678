// The stand-in's life: the start from the environment, resets, faults, counters and the trace.
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/standin/machine.h"
#include "platform/standin/runtime.h"
#include "platform/standin/standin.h"

namespace standin {

static bool started; // the environment has been read, or a test took over
static unsigned faults;
static int traceFd = -1;

long exchangeCount;
long propertyCopyCount;
long eventCopyCount;
long liveIoObjects;

static void forget_everything(void) {
  machine_clear();
  objects_reset();
  smc_service_reset();
  faults = 0;
  exchangeCount = 0;
  propertyCopyCount = 0;
  eventCopyCount = 0;
  liveIoObjects = 0;
  if (traceFd >= 0)
    close(traceFd);
  traceFd = -1;
}

// One line to standard error, then exit status 2: the only output of a failed start.
[[noreturn]] static void start_failed(const char *message) {
  char line[8192];
  int n = snprintf(line, sizeof line, "velmorin-temps: %s\n", message);
  if (n < 0)
    n = 0;
  if (size_t(n) >= sizeof line) {
    n = int(sizeof line - 1);
    line[n - 1] = '\n';
  }
  ssize_t ignored = write(2, line, size_t(n));
  (void)ignored;
  exit(2);
}

// The machine, then the trace file, that the environment names. Returns 0 with the message in
// err when one of them fails.
static int start_from_environment(char *err, size_t errsize) {
  const char *machine = getenv("VELMORIN_TEMPS_MACHINE");
  if (machine != nullptr && machine[0] != '\0' && !standin_load_file(machine, err, errsize))
    return 0;
  const char *trace = getenv("VELMORIN_TEMPS_TRACE");
  if (trace != nullptr && trace[0] != '\0') {
    traceFd = open(trace, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (traceFd < 0) {
      snprintf(err, errsize, "%s: cannot open trace: %s", trace, strerror(errno));
      return 0;
    }
  }
  started = true;
  return 1;
}

void ensure_started(void) {
  char err[4096];
  if (!started && !start_from_environment(err, sizeof err))
    start_failed(err);
}

bool fault(unsigned bit) { return (faults & bit) != 0; }

void trace_line(const char *format, ...) {
  if (traceFd < 0)
    return;
  char line[256];
  va_list args;
  va_start(args, format);
  // clang-tidy 14 loses track of va_start when it checks several files in one run.
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
  int n = vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n <= 0)
    return;
  if (size_t(n) >= sizeof line)
    n = int(sizeof line - 1);
  ssize_t ignored = write(traceFd, line, size_t(n));
  (void)ignored;
}

void die(const char *format, ...) {
  char line[512];
  int n = snprintf(line, sizeof line, "velmorin-temps: stand-in: ");
  va_list args;
  va_start(args, format);
  // clang-tidy 14 loses track of va_start when it checks several files in one run.
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
  int m = vsnprintf(line + n, sizeof line - size_t(n) - 1, format, args);
  va_end(args);
  if (m < 0)
    m = 0;
  size_t length = size_t(n) + size_t(m);
  if (length > sizeof line - 2)
    length = sizeof line - 2;
  line[length++] = '\n';
  ssize_t ignored = write(2, line, length);
  (void)ignored;
  abort();
}

} // namespace standin

using namespace standin;

void standin_reset(void) {
  forget_everything();
  started = true;
}

void standin_reset_to_environment(void) {
  forget_everything();
  started = false;
}

int platform_start(char *err, size_t errsize) {
  return started || start_from_environment(err, errsize);
}

void standin_set_faults(unsigned bits) {
  ensure_started();
  faults = bits;
}

long standin_exchanges(void) { return exchangeCount; }
long standin_live_io_objects(void) { return liveIoObjects; }
long standin_property_copies(void) { return propertyCopyCount; }
long standin_event_copies(void) { return eventCopyCount; }
