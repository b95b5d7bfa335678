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

enum { OUTPUT_BYTES = 16 << 20 };

// Runs fn with standard input reading input (may be NULL for none) and standard output
// collected in memory. *out is malloc'ed (the caller frees it), *outLength its length. The
// streams write into buffers of the harness, so that the output is not grown by reallocation
// while fn runs: more than OUTPUT_BYTES of output is a finding.
template <class F>
void with_memory_stdio(const char *input, size_t inputLength, char **out, size_t *outLength, F fn) {
  static char empty[1];
  static char output[OUTPUT_BYTES];
  static char inBuffer[BUFSIZ], outBuffer[BUFSIZ];
  FILE *in = fmemopen(input != nullptr ? (void *)input : (void *)empty, inputLength, "r");
  FILE *memory = fmemopen(output, sizeof output, "w");
  if (in == nullptr || memory == nullptr)
    finding("cannot open memory streams");
  setvbuf(in, inBuffer, _IOFBF, sizeof inBuffer);
  setvbuf(memory, outBuffer, _IOFBF, sizeof outBuffer);
  FILE *savedIn = stdin, *savedOut = stdout;
  stdin = in;
  stdout = memory;
  fn();
  fflush(stdout);
  stdin = savedIn;
  stdout = savedOut;
  long length = ftell(memory);
  fclose(in);
  fclose(memory);
  if (length < 0 || (size_t)length >= sizeof output - 1)
    finding("more than %d bytes of output", OUTPUT_BYTES - 2);
  *outLength = (size_t)length;
  *out = (char *)malloc(*outLength + 1);
  if (*out == nullptr)
    finding("out of memory");
  memcpy(*out, output, *outLength);
  (*out)[*outLength] = '\0';
}
