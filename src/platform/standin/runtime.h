// State of the stand-in shared by its parts: the lazy start, the faults, the counters and the
// trace file. Private to the stand-in.
#pragma once

#include <stddef.h>

namespace standin {

// Every platform call begins with this: the first one loads the machine named by the
// environment, unless a test loaded or reset one before. Exits with status 2 on a bad profile.
void ensure_started(void);

bool fault(unsigned bit);

extern long exchangeCount;
extern long propertyCopyCount;
extern long eventCopyCount;
extern long liveIoObjects;

// Appends one line to the trace file, if one is open, with a single write(2).
void trace_line(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Writes "velmorin-temps: stand-in: <message>" to standard error and aborts: the stand-in's
// answer to a call that would crash the real framework.
[[noreturn]] void die(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Forgets the connections and services of the emulated SMC (part of a reset).
void smc_service_reset(void);
// Forgets every CF object (part of a reset); constant strings stay.
void objects_reset(void);

} // namespace standin
