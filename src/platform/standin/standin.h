// Control of the stand-in Mac, for tests and tools. The plugin itself never calls these: the
// first platform call loads the machine named by VELMORIN_TEMPS_MACHINE (none when unset) and
// opens the trace file named by VELMORIN_TEMPS_TRACE, unless a test loaded a machine first.
#pragma once

#include <stddef.h>

// Platform calls a test can make fail, one bit each.
enum : unsigned {
  STANDIN_FAULT_NO_SMC_SERVICE = 1u << 0,     // IOServiceGetMatchingService finds nothing
  STANDIN_FAULT_OPEN_FAILS = 1u << 1,         // IOServiceOpen returns an error
  STANDIN_FAULT_OPEN_HANDLE_0 = 1u << 2,      // IOServiceOpen succeeds and yields handle 0
  STANDIN_FAULT_EXCHANGE = 1u << 3,           // every IOConnectCallStructMethod returns an error
  STANDIN_FAULT_NO_HID_CLIENT = 1u << 4,      // IOHIDEventSystemClientCreate returns NULL
  STANDIN_FAULT_NO_SERVICES = 1u << 5,        // IOHIDEventSystemClientCopyServices returns NULL
  STANDIN_FAULT_NO_PROPERTY = 1u << 6,        // IOHIDServiceClientCopyProperty returns NULL
  STANDIN_FAULT_NO_EVENT = 1u << 7,           // IOHIDServiceClientCopyEvent returns NULL
  STANDIN_FAULT_CONVERSION = 1u << 8,         // CFStringGetCString fails, buffer all 0xFF, no zero
  STANDIN_FAULT_CF_CREATE = 1u << 9,          // CFNumberCreate and CFDictionaryCreate return NULL
  STANDIN_FAULT_DICTIONARY_CREATE = 1u << 10, // CFDictionaryCreate alone returns NULL
};

// Forgets the machine, the faults, the trace file and every CF object, and zeroes the
// counters. Afterwards the machine has no SMC and no HID services, and the environment is not
// consulted again. Constant strings (CFSTR) stay valid.
void standin_reset(void);

// The same, except that the next platform call reads the environment again, as the first one
// in a process does (for tests of the start).
void standin_reset_to_environment(void);

// Loads a machine from profile text (replacing the current one, after a reset). file names
// the text in messages. On success returns 1. On failure returns 0 and writes
// "FILE:LINE: what is wrong" into err (always zero-terminated when errsize > 0); the machine
// is then empty.
int standin_load(const char *text, const char *file, char *err, size_t errsize);

// The same for text of a given length, which need not be zero-terminated (a zero byte in it
// is a profile error).
int standin_load_text(const char *text, size_t length, const char *file, char *err, size_t errsize);

// The same for a file; an unreadable file is a failure too ("PATH: cannot read: <reason>").
int standin_load_file(const char *path, char *err, size_t errsize);

// Writes the loaded machine into out as a profile in canonical form, zero-terminated. Returns
// its length, or -1 if it does not fit in outsize bytes. Loading the text gives the same
// machine (the state of the DATA and VALUE lists is not part of it).
int standin_write_profile(char *out, size_t outsize);

void standin_set_faults(unsigned faults);

// Counters since the last reset.
long standin_exchanges(void);       // IOConnectCallStructMethod calls
long standin_live_objects(void);    // CF objects created or copied and not yet released
long standin_live_io_objects(void); // IOKit services looked up and not yet released
long standin_property_copies(void); // IOHIDServiceClientCopyProperty calls
long standin_event_copies(void);    // IOHIDServiceClientCopyEvent calls
