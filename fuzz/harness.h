// What the fuzz targets share: starting the plugin's sources on a stand-in machine, running a
// piece of the plugin with standard input and output in memory, and reporting a finding.
#pragma once

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/standin/standin.h"
#include "report/report.h"
#include "sources/sources.h"

// A finding: the message on standard error, then abort, which libFuzzer reports as a crash and
// saves the input for.
[[noreturn]] __attribute__((format(printf, 1, 2))) inline void finding(const char *format, ...) {
  va_list args;
  va_start(args, format);
  fprintf(stderr, "FINDING: ");
  vfprintf(stderr, format, args);
  fprintf(stderr, "\n");
  va_end(args);
  abort();
}

// Forgets the previous input's machine and start-up state.
inline void forget_everything() {
  standin_reset();
  smc = 0;
  nSmcKeys = 0;
  hidServices = nullptr;
}

// Start-up as main runs it: HID, SMC, then the key walk when there is an SMC.
inline void start_sources() {
  hid_open();
  smc_open();
  if (smc != 0)
    smc_discover_keys();
}

// Runs fn with standard input reading input (may be NULL for none) and standard output
// collected in memory. *out is malloc'ed (the caller frees it), *outLength its length.
template <class F>
void with_memory_stdio(const char *input, size_t inputLength, char **out, size_t *outLength, F fn) {
  static char empty[1];
  FILE *in = fmemopen(input != nullptr ? (void *)input : (void *)empty, inputLength, "r");
  FILE *memory = open_memstream(out, outLength);
  if (in == nullptr || memory == nullptr)
    finding("cannot open memory streams");
  FILE *savedIn = stdin, *savedOut = stdout;
  stdin = in;
  stdout = memory;
  fn();
  fflush(stdout);
  stdin = savedIn;
  stdout = savedOut;
  fclose(in);
  fclose(memory);
}
