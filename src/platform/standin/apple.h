// The stand-in Mac: the IOKit and CoreFoundation names the sources call, with the real
// signatures, implemented by emulating the machine described in a profile (see standin.h).
// Only what the plugin uses is here.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

// Mach and IOKit scalar types.
typedef unsigned int mach_port_t;
typedef mach_port_t io_object_t;
typedef mach_port_t io_service_t;
typedef mach_port_t io_connect_t;
typedef mach_port_t task_port_t;
typedef int kern_return_t;

// CoreFoundation scalar and object types. Objects are opaque.
typedef unsigned char Boolean;
typedef long CFIndex;
typedef unsigned long CFHashCode;
typedef CFIndex CFNumberType;
typedef uint32_t CFStringEncoding;
typedef unsigned long CFTypeID;
typedef const void *CFTypeRef;
typedef const struct __CFAllocator *CFAllocatorRef;
typedef const struct __CFString *CFStringRef;
typedef const struct __CFNumber *CFNumberRef;
typedef const struct __CFDictionary *CFDictionaryRef;
typedef struct __CFDictionary *CFMutableDictionaryRef;
typedef const struct __CFArray *CFArrayRef;

enum { kCFNumberIntType = 9 };
enum { kCFStringEncodingUTF8 = 0x08000100 };

typedef struct {
  CFIndex version;
  const void *(*retain)(CFAllocatorRef allocator, const void *value);
  void (*release)(CFAllocatorRef allocator, const void *value);
  CFStringRef (*copyDescription)(const void *value);
  Boolean (*equal)(const void *value1, const void *value2);
  CFHashCode (*hash)(const void *value);
} CFDictionaryKeyCallBacks;

typedef struct {
  CFIndex version;
  const void *(*retain)(CFAllocatorRef allocator, const void *value);
  void (*release)(CFAllocatorRef allocator, const void *value);
  CFStringRef (*copyDescription)(const void *value);
  Boolean (*equal)(const void *value1, const void *value2);
} CFDictionaryValueCallBacks;

extern const CFAllocatorRef kCFAllocatorDefault; // NULL, as on the Mac
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

// A constant string: never freed; CFRelease of it does nothing. Same text, same object.
CFStringRef standin_constant_string(const char *text);
#define CFSTR(text) standin_constant_string("" text "")

CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType type, const void *valuePtr);
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void **keys, const void **values,
                                   CFIndex numValues, const CFDictionaryKeyCallBacks *keyCallBacks,
                                   const CFDictionaryValueCallBacks *valueCallBacks);
CFIndex CFArrayGetCount(CFArrayRef array);
const void *CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index); // not retained
// Not a string: abort with a message, as CoreFoundation stops the process.
Boolean CFStringGetCString(CFStringRef string, char *buffer, CFIndex bufferSize,
                           CFStringEncoding encoding);
CFTypeID CFGetTypeID(CFTypeRef object); // NULL or a freed object: abort with a message
CFTypeID CFStringGetTypeID(void);
CFTypeID CFNumberGetTypeID(void);
CFTypeID CFDataGetTypeID(void);
void CFRelease(CFTypeRef object); // NULL or an object already freed: abort with a message

// IOKit.
extern const mach_port_t kIOMainPortDefault;
// Renamed so that on macOS it cannot collide with libSystem's own mach_task_self_.
#define mach_task_self_ standin_mach_task_self_
extern mach_port_t mach_task_self_;

CFMutableDictionaryRef IOServiceMatching(const char *name);
io_service_t IOServiceGetMatchingService(mach_port_t mainPort, CFDictionaryRef matching);
kern_return_t IOServiceOpen(io_service_t service, task_port_t owningTask, uint32_t type,
                            io_connect_t *connect);
kern_return_t IOObjectRelease(io_object_t object);
kern_return_t IOConnectCallStructMethod(mach_port_t connection, uint32_t selector,
                                        const void *inputStruct, size_t inputStructCnt,
                                        void *outputStruct, size_t *outputStructCnt);

// HID event system.
typedef struct __IOHIDEventSystemClient *IOHIDEventSystemClientRef;
typedef struct __IOHIDServiceClient *IOHIDServiceClientRef;
typedef struct __IOHIDEvent *IOHIDEventRef;

IOHIDEventSystemClientRef IOHIDEventSystemClientCreate(CFAllocatorRef allocator);
void IOHIDEventSystemClientSetMatching(IOHIDEventSystemClientRef client, CFDictionaryRef matching);
CFArrayRef IOHIDEventSystemClientCopyServices(IOHIDEventSystemClientRef client);
CFTypeRef IOHIDServiceClientCopyProperty(IOHIDServiceClientRef service, CFStringRef key);
IOHIDEventRef IOHIDServiceClientCopyEvent(IOHIDServiceClientRef service, int64_t type,
                                          void *matching, int64_t options);
double IOHIDEventGetFloatValue(IOHIDEventRef event, uint32_t field);

// The system's information by name. "hw.model", "machdep.cpu.brand_string" and
// "kern.osproductversion" answer what the profile's machine lines name; where it names none,
// "hw.model" names the emulated machine ("stand-in Mac:" and the profile's file name),
// "kern.osproductversion" the system the stand-in runs on, and the chip fails with ENOENT, as
// other names do. Renamed, since the C library of a Mac has the real one.
#define sysctlbyname standin_sysctlbyname
int sysctlbyname(const char *name, void *oldp, size_t *oldlenp, void *newp, size_t newlen);
}
