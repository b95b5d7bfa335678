// velmorin-temps-record: writes the machine it runs on as a machine profile, to standard
// output or to the file given with -o. A user's tool: problems go to standard error.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "platform/platform.h"
#include "profile/machine.h"
#include "record/record.h"
#include "version.h"

static const char USAGE[] = "usage: velmorin-temps-record [-o FILE]\n"
                            "       velmorin-temps-record --help | --version\n";

// Exit statuses, as the manual page gives them.
enum { EXIT_OK = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

static bool is_set(const char *name) {
  const char *value = getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The emulating build takes its machine and trace file from the environment. A build against
// the real machine records the Mac whatever they name, and says so once when they are set.
static void note_ignored_environment(void) {
  if (PLATFORM_EMULATED)
    return;
  bool machine = is_set("VELMORIN_TEMPS_MACHINE");
  bool trace = is_set("VELMORIN_TEMPS_TRACE");
  if (machine || trace)
    fprintf(stderr,
            "velmorin-temps-record: %s%s%s ignored: this build records the Mac it runs on\n",
            machine ? "VELMORIN_TEMPS_MACHINE" : "", machine && trace ? " and " : "",
            trace ? "VELMORIN_TEMPS_TRACE" : "");
}

// 1 with the system's answer for NAME in text; 0 with "unknown" there (also for an answer that
// does not fit with its zero byte).
static int machine_text(const char *name, char *text, size_t size) {
  size_t length = size;
  if (sysctlbyname(name, text, &length, nullptr, 0) != 0 || length == 0) {
    snprintf(text, size, "unknown");
    return 0;
  }
  text[size - 1] = '\0';
  return 1;
}

static void report(const char *what, const RecordSummary &s) {
  if (!s.smcService)
    fprintf(stderr, "velmorin-temps-record: no SMC service: %s holds the HID services only\n",
            what);
  else if (!s.keyCountRead)
    fprintf(stderr,
            "velmorin-temps-record: \"#KEY\" could not be read: no key was asked by index\n");
  if (s.cut)
    fprintf(stderr,
            "velmorin-temps-record: %u of %u keys recorded: a profile holds at most %d lines and "
            "%d failed indices\n",
            s.asked, s.keyCount, RECORD_MAX_LINES, RECORD_MAX_INDEX_FAILS);
  if (s.unnamed > 0)
    fprintf(stderr, "velmorin-temps-record: %u HID service names could not be read\n", s.unnamed);
}

int main(int argc, char **argv) {
  const char *path = nullptr;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
      path = argv[++i];
    } else if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
      fputs(USAGE, stdout);
      return EXIT_OK;
    } else if (strcmp(argv[i], "--version") == 0) {
      printf("velmorin-temps-record %s\n", VELMORIN_TEMPS_VERSION);
      return EXIT_OK;
    } else {
      fputs(USAGE, stderr);
      return EXIT_USAGE;
    }
  }

  note_ignored_environment();
  char err[4096];
  if (!platform_start(err, sizeof err)) {
    fprintf(stderr, "velmorin-temps-record: %s\n", err);
    return EXIT_FAILED;
  }

  // The machine first: in the emulating build that reads its profile, which may be the very
  // file about to be written.
  RecordSummary summary;
  record_read(&summary);

  FILE *out = stdout;
  if (path != nullptr) {
    out = fopen(path, "w");
    if (out == nullptr) {
      fprintf(stderr, "velmorin-temps-record: cannot write %s: %s\n", path, strerror(errno));
      return EXIT_FAILED;
    }
  }

  // A profile's machine line holds at most 255 bytes: a longer answer fails here.
  char names[profile::MACHINE_NAMES][profile::MAX_MACHINE_TEXT + 1];
  const char *own[profile::MACHINE_NAMES] = {};
  for (int i = 0; i < profile::MACHINE_NAMES; i++)
    if (machine_text(profile::MACHINE_SYSCTLS[i], names[i], sizeof names[i]) &&
        platform_machine_says(profile::MACHINE_SYSCTLS[i]))
      own[i] = names[i];
  char date[32];
  time_t now = time(nullptr);
  struct tm utc;
  if (gmtime_r(&now, &utc) == nullptr ||
      strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0)
    snprintf(date, sizeof date, "unknown");

  RecordHeader header = {names[profile::NAME_MODEL], names[profile::NAME_OS_VERSION], date,
                         VELMORIN_TEMPS_VERSION};
  for (int i = 0; i < profile::MACHINE_NAMES; i++)
    header.names[i] = own[i];
  int written = record_write(out, &header, &summary);
  int error = errno;
  if (out != stdout && fclose(out) != 0 && written) {
    written = 0;
    error = errno;
  }
  if (!written) {
    fprintf(stderr, "velmorin-temps-record: cannot write %s: %s\n",
            path != nullptr ? path : "standard output", strerror(error));
    return EXIT_FAILED;
  }
  report(path != nullptr ? path : "the recording", summary);
  return EXIT_OK;
}
