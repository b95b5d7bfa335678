// The Apple calls the sources make, under their real names and signatures.
//
// On macOS this is IOKit and CoreFoundation themselves, plus our own declarations of the
// HID event system calls, which IOKit exports but no public header declares. Everywhere else
// the same names come from the stand-in Mac in standin/, which emulates them from a machine
// profile; a macOS build made with the stand-in (VELMORIN_STANDIN) takes it too. Nothing
// outside src/platform/ knows which of the two it is talking to, but for what PLATFORM_EMULATED
// tells a user's tool. Both also give sysctlbyname, for the names of the machine and its
// system, and platform_start.
//
// platform_start does what the first platform call would do, for a caller that reports
// problems itself: in the emulating build it loads the machine and opens the trace file that
// the environment names. It returns 1, or 0 with "what: why" in err (the process should then
// end); a platform call would instead end the process with status 2 and that message on
// standard error. Against the real machine there is nothing to do.
//
// platform_machine_says tells a recorder which of sysctlbyname's answers belong to the machine,
// so that a recording keeps those alone.
#pragma once

#if defined(__APPLE__) && !defined(VELMORIN_STANDIN)

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>
#include <mach/mach_init.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/sysctl.h>

extern "C" {
typedef struct __IOHIDEventSystemClient *IOHIDEventSystemClientRef;
typedef struct __IOHIDServiceClient *IOHIDServiceClientRef;
typedef struct __IOHIDEvent *IOHIDEventRef;

// May return NULL.
IOHIDEventSystemClientRef IOHIDEventSystemClientCreate(CFAllocatorRef allocator);
// Declared int in some places; the result is never used.
void IOHIDEventSystemClientSetMatching(IOHIDEventSystemClientRef client, CFDictionaryRef matching);
// Caller owns the array; may be NULL.
CFArrayRef IOHIDEventSystemClientCopyServices(IOHIDEventSystemClientRef client);
// Caller owns the property; may be NULL.
CFTypeRef IOHIDServiceClientCopyProperty(IOHIDServiceClientRef service, CFStringRef key);
// matching is a matching event or NULL, options 64-bit: the (int64, int32, int64) form seen
// elsewhere leaves half a register undefined on arm64. Caller owns the event; may be NULL.
IOHIDEventRef IOHIDServiceClientCopyEvent(IOHIDServiceClientRef service, int64_t type,
                                          void *matching, int64_t options);
double IOHIDEventGetFloatValue(IOHIDEventRef event, uint32_t field);
}

// This build reads the Mac it runs on: no machine profile, no trace.
constexpr int PLATFORM_EMULATED = 0;
inline int platform_start(char *err, size_t errsize) {
  (void)err;
  (void)errsize;
  return 1;
}
// What sysctlbyname answers for a name is the Mac's own.
inline int platform_machine_says(const char *name) {
  (void)name;
  return 1;
}

#else

#include "standin/apple.h"

// This build emulates a Mac: VELMORIN_TEMPS_MACHINE names its profile, VELMORIN_TEMPS_TRACE
// its trace file.
constexpr int PLATFORM_EMULATED = 1;
int platform_start(char *err, size_t errsize);
// 1 when what sysctlbyname answers for NAME is the emulated machine's own, named by its
// profile; 0 where the stand-in answers in its place (or not at all).
int platform_machine_says(const char *name);

#endif
