// The HID temperature services: matched once at start, each read in every cycle.
#include <string.h>

#include "sources/sources.h"
#include "table/table.h"

CFArrayRef hidServices;

constexpr int32_t USAGE_PAGE_VENDOR = 0xff00;
constexpr int32_t USAGE_TEMPERATURE = 5;

void hid_open(void) {
  IOHIDEventSystemClientRef client = IOHIDEventSystemClientCreate(kCFAllocatorDefault);
  if (client == nullptr)
    return;

  int32_t page = USAGE_PAGE_VENDOR;
  int32_t usage = USAGE_TEMPERATURE;
  CFNumberRef pageNumber = CFNumberCreate(nullptr, kCFNumberIntType, &page);
  CFNumberRef usageNumber = CFNumberCreate(nullptr, kCFNumberIntType, &usage);
  CFDictionaryRef matching = nullptr;
  if (pageNumber != nullptr && usageNumber != nullptr) {
    const void *keys[] = {CFSTR("PrimaryUsagePage"), CFSTR("PrimaryUsage")};
    const void *values[] = {pageNumber, usageNumber};
    matching = CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                                  &kCFTypeDictionaryValueCallBacks);
  }
  if (matching == nullptr) {
    // Out of memory: no HID sensors, rather than matching every service or a crash.
    if (pageNumber != nullptr)
      CFRelease(pageNumber);
    if (usageNumber != nullptr)
      CFRelease(usageNumber);
    CFRelease(client);
    return;
  }
  IOHIDEventSystemClientSetMatching(client, matching);
  hidServices = IOHIDEventSystemClientCopyServices(client);
  // The client, the numbers, the dictionary and the array live as long as the process.
}

static const char DEFAULT_NAME[SENSOR_NAME_SIZE] = "HID sensor"; // zero bytes to the end

static const char *name_group(const char *name) {
  if (strstr(name, "tdie") != nullptr)
    return "soc";
  if (strstr(name, "NAND") != nullptr)
    return "ssd";
  return nullptr;
}

// The service's "Product" as zero-terminated UTF-8, or the default name. A failed conversion
// (a name of 64 bytes or more, or one that cannot be converted) leaves the buffer unknown, so
// such a service keeps the default name too, as one without a "Product". The property comes
// from the service's driver and need not be a string, and the conversion of anything else
// stops the process: its type is checked first.
static void service_name(IOHIDServiceClientRef service, char (&name)[SENSOR_NAME_SIZE]) {
  CFTypeRef product = IOHIDServiceClientCopyProperty(service, CFSTR("Product"));
  if (product == nullptr || CFGetTypeID(product) != CFStringGetTypeID() ||
      !CFStringGetCString((CFStringRef)product, name, sizeof name, kCFStringEncodingUTF8))
    memcpy(name, DEFAULT_NAME, sizeof name);
  if (product != nullptr)
    CFRelease(product); // owned: a copy
}

void hid_sample_services(void) {
  if (hidServices == nullptr)
    return;
  CFIndex count = CFArrayGetCount(hidServices);
  for (CFIndex i = 0; i < count; i++) {
    // Borrowed from the array: not released.
    IOHIDServiceClientRef service = (IOHIDServiceClientRef)CFArrayGetValueAtIndex(hidServices, i);

    char name[SENSOR_NAME_SIZE];
    service_name(service, name);
    if (strstr(name, "tcal") != nullptr)
      continue;

    IOHIDEventRef event = IOHIDServiceClientCopyEvent(service, HID_EVENT_TEMPERATURE, nullptr, 0);
    if (event == nullptr)
      continue;
    double c = IOHIDEventGetFloatValue(event, HID_FIELD_TEMPERATURE_LEVEL);
    CFRelease(event);

    add(name, name_group(name), "hid", c);
  }
}
